#include "signal/receiver/iqrecording.h"
#include "audio/radio.h"
#include "signal/receiver/soapysearch.h"
#include "platform/tuner/sdr/sdrchoice.h"
#include "platform/tuner/sdr/sdrtuner.h"
#include "platform/tuner/sdr/sdrtunercontrol.h"
#include "platform/tuner/standin/standintuner.h"

#include <QRadioTuner>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

#include <thread>

// The SDR tuner on a receiver that SoapySDR drives: the tests' own SoapySDR
// module, whose one station sits at 100.0 MHz and which can be unplugged
// and plugged in again, listed after a sound card and a receiver that does
// not open.
class SoapyTunerTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void receivesAndComesBack();
    void choosesOnlyReceiversThatOpen_data();
    void choosesOnlyReceiversThatOpen();
    void searchLeavesStandardErrorAlone();
    void onAir_data();
    void onAir();

private:
    QTemporaryDir folder;
    std::unique_ptr<SdrChoice> bandChoice;
};

namespace {

const int stationHz = 100000000;
const int emptyChannelHz = 100400000;
const int reportsToWait = 5;

// The strength reportsToWait reports on, or -1 when they do not come.
int StrengthAfterReports(QSignalSpy& reports)
{
    const int before = reports.count();
    if (!QTest::qWaitFor([&] { return reports.count() >= before + reportsToWait; }, 10000))
        return -1;
    return reports.last().first().toInt();
}

}

void SoapyTunerTest::initTestCase()
{
    QVERIFY(folder.isValid());
    qunsetenv(IqRecording::variable);
    qputenv("SOAPY_SDR_PLUGIN_PATH", FAKE_SOAPY_MODULE_DIR);
    qputenv("RADIOSHOW_FAKE_SDR_UNPLUGGED", folder.filePath(QStringLiteral("unplugged")).toUtf8());
    qputenv("RADIOSHOW_FAKE_SDR_LOG", folder.filePath(QStringLiteral("tuned")).toUtf8());
    // The frequencies asked for, exactly, but where a row says otherwise.
    qputenv("RADIOSHOW_STATIONS", "list");
    static SdrChoice choice;
    QVERIFY(InstallSdrTuner(choice));
    InstallStandInTuner();
}

// Unplugged, the strength falls to 0; plugged in again, the stick is found,
// retuned and heard again.
void SoapyTunerTest::receivesAndComesBack()
{
    QRadioTuner tuner;
    QVERIFY(qobject_cast<SdrTunerControl*>(tuner.service()->requestControl(QRadioTunerControl_iid)));
    QSignalSpy reports(&tuner, &QRadioTuner::signalStrengthChanged);
    tuner.start();
    tuner.setFrequency(stationHz);
    QVERIFY(StrengthAfterReports(reports) >= 90);
    tuner.setFrequency(emptyChannelHz);
    QVERIFY(StrengthAfterReports(reports) <= 10);
    tuner.setFrequency(stationHz);
    QVERIFY(StrengthAfterReports(reports) >= 90);

    QFile unplug(folder.filePath(QStringLiteral("unplugged")));
    QVERIFY(unplug.open(QIODevice::WriteOnly));
    QTRY_VERIFY_WITH_TIMEOUT(reports.last().first().toInt() == 0, 10000);
    QCOMPARE(StrengthAfterReports(reports), 0);
    QVERIFY(unplug.remove());
    QElapsedTimer back;
    back.start();
    QTRY_VERIFY_WITH_TIMEOUT(reports.last().first().toInt() >= 90, 10000);
    qInfo("heard again %lld ms after it was plugged in", back.elapsed());
    tuner.stop();
    QCOMPARE(tuner.state(), QRadioTuner::StoppedState);
}

void SoapyTunerTest::choosesOnlyReceiversThatOpen_data()
{
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("the receiver") << false << QStringLiteral("radioshowfake");
    QTest::newRow("none, when the receiver does not open") << true << QString();
}

void SoapyTunerTest::choosesOnlyReceiversThatOpen()
{
    QFETCH(bool, refused);
    QFETCH(QString, chosen);
    if (refused)
        qputenv("RADIOSHOW_FAKE_SDR_REFUSED", "1");
    else
        qunsetenv("RADIOSHOW_FAKE_SDR_REFUSED");
    SoapySDR::Kwargs found;
    double rate = 0;
    std::string why;
    const bool wasFound = SoapySearch().Wait(&found, &rate, &why, std::atomic<bool>(false));
    qunsetenv("RADIOSHOW_FAKE_SDR_REFUSED");
    QCOMPARE(wasFound, !chosen.isEmpty());
    QCOMPARE(QString::fromStdString(found["driver"]), chosen);
    QCOMPARE(rate > 0, !chosen.isEmpty());
    // The first receiver listed that did not open.
    QCOMPARE(QString::fromStdString(why).startsWith("radioshowbroken: usb_claim_interface"),
             chosen.isEmpty());
}

// While modules are searched, what another thread writes to standard error
// goes out at once, and the modules' own chatter does not.
void SoapyTunerTest::searchLeavesStandardErrorAlone()
{
    QTemporaryFile errors;
    QVERIFY(errors.open());
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    QVERIFY(dup2(errors.handle(), STDERR_FILENO) >= 0);
    qputenv("RADIOSHOW_FAKE_SDR_SEARCH_MS", "500");
    const char line[] = "another thread's line\n";
    bool written = false;
    {
        SoapySearch search;
        std::thread([&] { written = write(STDERR_FILENO, line, sizeof line - 1) == sizeof line - 1; }).join();
        SoapySDR::Kwargs found;
        double rate = 0;
        std::string why;
        search.Wait(&found, &rate, &why, std::atomic<bool>(false));
    }
    qunsetenv("RADIOSHOW_FAKE_SDR_SEARCH_MS");
    dup2(saved, STDERR_FILENO);
    close(saved);
    QVERIFY(written);
    QVERIFY(errors.seek(0));
    QCOMPARE(QString::fromUtf8(errors.readAll()), QString::fromLatin1(line));
}

// The virtual band searched, and the station heard at each of the show's
// steps: the frequency asked for where it carries a station, else another
// station on the air than the step before's.
void SoapyTunerTest::onAir_data()
{
    QTest::addColumn<QByteArray>("band");
    QTest::addColumn<QByteArray>("stations");
    const QByteArray elsewhere = "90.4/30/700,95.7/30/900,99.4/30/1100,107.5/30/1300";
    QTest::newRow("none on the list") << elsewhere << QByteArray("on-air");
    QTest::newRow("some on the list") << QByteArray("92.5/30/700,97.3/30/900,100.0/30/1100") << QByteArray();
    QTest::newRow("nothing on the air") << QByteArray("") << QByteArray("on-air");
    QTest::newRow("the list asked for") << elsewhere << QByteArray("list");
}

void SoapyTunerTest::onAir()
{
    QFETCH(QByteArray, band);
    QFETCH(QByteArray, stations);
    QVector<int> onAir;
    for (const QByteArray& station : band.split(','))
        if (!station.isEmpty())
            onAir.append(qRound(station.split('/').first().toDouble() * 10) * 100000);
    const bool exactly = onAir.isEmpty() || stations == "list";
    qputenv("RADIOSHOW_FAKE_SDR_BAND", band);
    qputenv("RADIOSHOW_STATIONS", stations);
    QFile tuned(folder.filePath(QStringLiteral("tuned")));
    tuned.remove();
    // The receiver's centre lies a quarter of its rate above the station.
    auto heard = [&] {
        const QList<QByteArray> lines
            = tuned.open(QIODevice::ReadOnly) ? tuned.readAll().split('\n') : QList<QByteArray>();
        tuned.close();
        return lines.size() < 2 ? 0 : lines[lines.size() - 2].toInt() - 256000;
    };
    {
        QElapsedTimer searching;
        searching.start();
        // The choice searches the band; it stays installed after the row.
        bandChoice = std::make_unique<SdrChoice>();
        QVERIFY(InstallSdrTuner(*bandChoice));
        QRadioTuner tuner;
        QTRY_VERIFY_WITH_TIMEOUT(!tuner.isSearching(), 20000);
        qInfo("the band searched in %lld ms", searching.elapsed());
        QSignalSpy reports(&tuner, &QRadioTuner::signalStrengthChanged);
        // From here on, the receiver's tuning alone.
        tuned.remove();
        tuner.setFrequency(channel_freqs[0] * 100000);
        tuner.start();
        // The station given for the first step comes in at its own strength.
        if (!exactly)
            QVERIFY(StrengthAfterReports(reports) >= 70);
        int before = 0;
        for (int step = 0; step < 25; ++step) {
            const int asked = channel_freqs[step % 20] * 100000;
            tuner.setFrequency(asked);
            // A frequency that carries nothing is given another station
            // than the step before's.
            if (exactly || onAir.contains(asked))
                QTRY_COMPARE_WITH_TIMEOUT(heard(), asked, 5000);
            else
                QTRY_VERIFY_WITH_TIMEOUT(heard() != before && onAir.contains(heard()), 5000);
            before = heard();
        }
        tuner.stop();
    }
    qputenv("RADIOSHOW_STATIONS", "list");
    qunsetenv("RADIOSHOW_FAKE_SDR_BAND");
}

QTEST_GUILESS_MAIN(SoapyTunerTest)
#include "tst_soapytuner.moc"
