/*
 * Exercises Mp3Player through the QMediaPlayer it exposes. The tests expect Load to set volume 60
 * and unmute. They expect Switch to call play or stop only when its own IsPlaying flag changes, so
 * tests that start or stop the player directly reveal whether a call reached it. Each test builds
 * its own Mp3Player. initTestCase must run first: it routes the GStreamer playbin's audio to a
 * fake sink before any player exists, registers the enum types QSignalSpy records, and writes two
 * one-second WAV tones into a temporary directory. Load and playback are reported asynchronously,
 * so those checks poll for up to ten seconds.
 */
#include "audio/mp3player.h"

#include <QDataStream>
#include <QFile>
#include <QMediaContent>
#include <QMediaPlayer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// Waits for the back end, never a measure of speed.
const int backEndPatienceMs = 10000;

// One second of a 440 Hz sine as 16-bit mono PCM in a RIFF/WAVE file.
bool WriteTone(const QString& path)
{
    // At 44100 samples per second, one second is 44100 samples; at two bytes each the data chunk
    // holds 88200 bytes, and the RIFF size field is 36 + 88200 = 88236, the file length minus its
    // first eight bytes.
    const quint32 rate = 44100;
    const quint32 samples = rate;
    const quint32 dataBytes = samples * 2;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    // WAV fields are little-endian, while QDataStream writes big-endian by default.
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    // The fmt chunk holds its size 16, format 1 (PCM), one channel, the sample rate, byte rate
    // 88200, block align 2 and 16 bits per sample.
    out << quint32(16) << quint16(1) << quint16(1) << rate << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    // An amplitude of 8000 keeps every sample well inside the signed 16-bit range.
    for (quint32 i = 0; i < samples; ++i)
        out << qint16(std::lround(8000.0 * std::sin(2.0 * M_PI * 440.0 * i / rate)));
    // Any failed write, such as a full disk, leaves the status not Ok, so the caller's QVERIFY
    // fails.
    return out.status() == QDataStream::Ok;
}

// Counts the recorded emissions whose first argument equals state; the spy can only record these
// arguments once QMediaPlayer::State is registered as a metatype.
int CountState(const QSignalSpy& spy, QMediaPlayer::State state)
{
    int count = 0;
    for (const QList<QVariant>& arguments : spy)
        if (arguments.at(0).value<QMediaPlayer::State>() == state)
            ++count;
    return count;
}

}

class Mp3PlayerTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void repeatedSwitchOnIsIgnored();
    void switchOffOnANewPlayerDoesNothing();
    void loadSetsVolumeAndUnmutes();
    void fileLoadsAndPlays_data();
    void fileLoadsAndPlays();
    void unplayablePathsLeaveTheSwitchAlone_data();
    void unplayablePathsLeaveTheSwitchAlone();

private:
    QTemporaryDir dir;
    QString tonePath;
};

void Mp3PlayerTest::initTestCase()
{
    // This machine may have no audio device at all; a fake sink lets the
    // back end run its whole pipeline all the same. Read when a player is made.
    qputenv("QT_GSTREAMER_PLAYBIN_AUDIOSINK", "fakesink");
    // Without these registrations QSignalSpy cannot record the enum arguments of stateChanged and
    // mediaStatusChanged.
    qRegisterMetaType<QMediaPlayer::State>();
    qRegisterMetaType<QMediaPlayer::MediaStatus>();
    tonePath = dir.filePath("tone.wav");
    QVERIFY(WriteTone(tonePath));
    // The second tone's non-ASCII name lets fileLoadsAndPlays check that the path's encoding
    // survives Load.
    QVERIFY(WriteTone(dir.filePath(QString::fromUtf8("Müsik.wav"))));
}

// A player stopped behind our back shows whether the second request reached
// it: the back end reports every play() at once, before any event is handled.
void Mp3PlayerTest::repeatedSwitchOnIsIgnored()
{
    Mp3Player mp3;
    mp3.Load(tonePath.toStdString());
    // The spy is attached after Load, so only the states caused by Switch are counted.
    QSignalSpy states(mp3.Player(), &QMediaPlayer::stateChanged);
    mp3.Switch(true);
    QCOMPARE(mp3.Player()->state(), QMediaPlayer::PlayingState);
    mp3.Player()->stop();
    // The wrapper still believes it is playing, so this call must not reach the player: one
    // PlayingState emission and a stopped player prove it did not.
    mp3.Switch(true);
    QCOMPARE(CountState(states, QMediaPlayer::PlayingState), 1);
    QCOMPARE(mp3.Player()->state(), QMediaPlayer::StoppedState);
    // IsPlaying follows the wrapper's own flag, not the player's actual state.
    QVERIFY(mp3.IsPlaying());

    mp3.Switch(false);
    QVERIFY(!mp3.IsPlaying());
}

// A player started behind our back shows whether a stop reached it.
void Mp3PlayerTest::switchOffOnANewPlayerDoesNothing()
{
    Mp3Player mp3;
    mp3.Load(tonePath.toStdString());
    mp3.Player()->play();
    QCOMPARE(mp3.Player()->state(), QMediaPlayer::PlayingState);
    // The spy is created after the direct play(), so it only counts what Switch(false) causes.
    QSignalSpy states(mp3.Player(), &QMediaPlayer::stateChanged);
    mp3.Switch(false);
    QCOMPARE(states.count(), 0);
    QCOMPARE(mp3.Player()->state(), QMediaPlayer::PlayingState);
    QVERIFY(!mp3.IsPlaying());
}

void Mp3PlayerTest::loadSetsVolumeAndUnmutes()
{
    Mp3Player mp3;
    mp3.Player()->setVolume(10);
    mp3.Player()->setMuted(true);
    QCOMPARE(mp3.Player()->volume(), 10);
    mp3.Load(tonePath.toStdString());
    // Load overrides the earlier volume of 10 and the mute.
    QCOMPARE(mp3.Player()->volume(), 60);
    QVERIFY(!mp3.Player()->isMuted());
    QVERIFY(!mp3.IsPlaying());
}

void Mp3PlayerTest::fileLoadsAndPlays_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("ASCII name") << QString::fromUtf8("tone.wav");
    QTest::newRow("non-ASCII name") << QString::fromUtf8("Müsik.wav");
}

void Mp3PlayerTest::fileLoadsAndPlays()
{
    QFETCH(QString, name);
    const QString path = dir.filePath(name);
    Mp3Player mp3;
    QSignalSpy states(mp3.Player(), &QMediaPlayer::stateChanged);
    QSignalSpy statuses(mp3.Player(), &QMediaPlayer::mediaStatusChanged);
    // The path goes in as UTF-8 bytes; comparing the media URL's local file with the original
    // QString shows Load decodes them as UTF-8, which the Müsik.wav row puts to the test.
    const QByteArray utf8Path = path.toUtf8();
    mp3.Load(utf8Path.toStdString());

    QCOMPARE(mp3.Player()->media().request().url().toLocalFile(), path);
    // Loading is asynchronous, so the status is polled until it reaches LoadedMedia.
    QTRY_COMPARE_WITH_TIMEOUT(mp3.Player()->mediaStatus(), QMediaPlayer::LoadedMedia, backEndPatienceMs);
    QCOMPARE(mp3.Player()->error(), QMediaPlayer::NoError);

    mp3.Switch(true);
    // The whole second may pass through the sink before the test looks again.
    QTRY_VERIFY_WITH_TIMEOUT(CountState(states, QMediaPlayer::PlayingState) == 1, backEndPatienceMs);
    // By the time the test looks, BufferedMedia may already have given way to EndOfMedia, so
    // either one shows the data flowed.
    QTRY_VERIFY_WITH_TIMEOUT(statuses.contains({QVariant::fromValue(QMediaPlayer::BufferedMedia)})
                                 || mp3.Player()->mediaStatus() == QMediaPlayer::EndOfMedia,
                             backEndPatienceMs);
    QCOMPARE(mp3.Player()->error(), QMediaPlayer::NoError);
}

void Mp3PlayerTest::unplayablePathsLeaveTheSwitchAlone_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("playing");
    QTest::newRow("missing file, stopped") << dir.filePath("absent.mp3") << false;
    QTest::newRow("missing file, playing") << dir.filePath("absent.mp3") << true;
    QTest::newRow("directory, stopped") << dir.path() << false;
    QTest::newRow("directory, playing") << dir.path() << true;
}

void Mp3PlayerTest::unplayablePathsLeaveTheSwitchAlone()
{
    QFETCH(QString, path);
    QFETCH(bool, playing);
    Mp3Player mp3;
    mp3.Load(tonePath.toStdString());
    // The wrapper's flag is set to playing here, and the failed Load below must leave it
    // untouched.
    mp3.Switch(playing);
    mp3.Load(path.toStdString());
    // Waits until the back end has rejected the path, whichever way it reports that, before
    // checking the wrapper.
    QTRY_VERIFY_WITH_TIMEOUT(mp3.Player()->mediaStatus() == QMediaPlayer::InvalidMedia
                                 || mp3.Player()->error() != QMediaPlayer::NoError,
                             backEndPatienceMs);
    QCOMPARE(mp3.IsPlaying(), playing);
    QCOMPARE(mp3.Player()->volume(), 60);
    // Switching the other way afterwards shows the flag still drives the player normally.
    mp3.Switch(!playing);
    QCOMPARE(mp3.IsPlaying(), !playing);
}

QTEST_GUILESS_MAIN(Mp3PlayerTest)
#include "tst_mp3player.moc"
