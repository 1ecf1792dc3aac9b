/*
 * Checks that the sound plugin filter, installed over a recording message handler, holds back the
 * warning lines of Qt's sound plugins and passes every other message on to the handler that was
 * there before it. Each data row sends one warning, streamed or formatted, and counts what reached
 * the recorder.
 */
#include "platform/sound/soundpluginfilter.h"

#include <QtTest>

namespace {

// Messages the recorder received, cleared before each row so that the count belongs to that row
// alone.
QStringList handedOn;

void Record(QtMsgType, const QMessageLogContext&, const QString& message)
{
    handedOn << message;
}

}

// Behind the filter, the handler that was there before hears every message
// but the lines of Qt's own sound plugins.
class SoundPluginFilterTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pluginLinesAloneAreHeldBack_data();
    void pluginLinesAloneAreHeldBack();
};

void SoundPluginFilterTest::initTestCase()
{
    // The recorder goes in first so that it is the handler already in place when the filter is
    // installed over it.
    qInstallMessageHandler(Record);
    soundpluginfilter::Install();
}

void SoundPluginFilterTest::pluginLinesAloneAreHeldBack_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("streamed"); // qWarning() << QString quotes it
    QTest::addColumn<bool>("heard");
    QTest::newRow("stream error") << "Stream error: Connection terminated" << true << false;
    QTest::newRow("no server") << "PulseAudioService: pa_context_connect() failed" << false << false;
    QTest::newRow("ALSA output") << "QAudioOutput: snd_pcm_hw_params: err = -22" << true << false;
    QTest::newRow("underflow") << "Got a buffer underflow!" << false << false;
    QTest::newRow("Qt's other warning") << "QStandardPaths: XDG_RUNTIME_DIR not set" << false << true;
    // A plugin phrase that follows other text is not one of the plugin's lines and must still be
    // passed on.
    QTest::newRow("plugin's words inside") << "tuner: Stream error: none" << true << true;
}

void SoundPluginFilterTest::pluginLinesAloneAreHeldBack()
{
    QFETCH(QString, line);
    QFETCH(bool, streamed);
    QFETCH(bool, heard);
    handedOn.clear();
    if (streamed)
        qWarning() << line;
    else
        qWarning("%s", qPrintable(line));
    // Each row expects either exactly one recorded message or none.
    QCOMPARE(handedOn.size(), heard ? 1 : 0);
}

QTEST_GUILESS_MAIN(SoundPluginFilterTest)
#include "tst_soundpluginfilter.moc"
