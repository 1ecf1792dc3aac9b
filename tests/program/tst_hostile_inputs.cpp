/*
 * Drives the wave scene, the radio and the MP3 player with readings, tuner reports and file paths
 * at or beyond the edges of their types, and checks each against an exact expected result. The
 * scene tests run a hit scene beside an untouched twin, which proves that a dropped step leaves no
 * trace. The radio tests build a fresh Radio for each row against the shared RecordingTuners
 * member, clearing its recorded controls before each radio is made. The media tests send GStreamer
 * output to a sink that discards it, then wait for the back end to reject each path.
 */
#include "audio/mp3player.h"
#include "audio/radio.h"
#include "scenes/wavescene.h"
#include "sensing/sensorarray.h"
#include "support/coutcapture.h"
#include "support/recordingtuners.h"

#include <QMediaContent>
#include <QMediaPlayer>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>
#include <cmath>
#include <limits>

namespace {

// Non-finite values, fed in as one component of a reading or as the step length dt.
const float notANumber = std::numeric_limits<float>::quiet_NaN();
const float infinity = std::numeric_limits<float>::infinity();
// Waits for the media back end, never a measure of speed.
const int backEndPatienceMs = 10000;

// Only y varies between rows. The fixed non-zero x and z mean a reading is never all zeros, even
// when y is 0.
QVector3D Upright(float y)
{
    return QVector3D(0.3f, y, -0.2f);
}

}

// Inputs from outside at and beyond the edges of their types: each must give
// the outcome the arithmetic defines, not merely fail to crash.
class HostileInputsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void nonFiniteAccelerationLeavesTheSwingAsItWas_data();
    void nonFiniteAccelerationLeavesTheSwingAsItWas();
    void hugeAccelerationSwingsAndDiesOut();

    void tunerReportsGiveTheSumHalved_data();
    void tunerReportsGiveTheSumHalved();
    void aFloodOfReportsKeepsTheLast();

    void mediaPathsThatCannotPlay_data();
    void mediaPathsThatCannotPlay();
    void emptyMediaPathLeavesNoMedia();

private:
    // One instance is shared by every test in the class, so its recorded controls carry over
    // between rows unless cleared.
    RecordingTuners tuners;
};

void HostileInputsTest::initTestCase()
{
    // Set before any player exists, so the GStreamer playbin plays into a sink that discards audio
    // and the media tests need no sound output.
    qputenv("QT_GSTREAMER_PLAYBIN_AUDIOSINK", "fakesink");
}

void HostileInputsTest::nonFiniteAccelerationLeavesTheSwingAsItWas_data()
{
    QTest::addColumn<QVector3D>("acceleration");
    QTest::addColumn<float>("dt");
    QTest::newRow("NaN") << Upright(notANumber) << 0.02f;
    QTest::newRow("+infinity") << Upright(infinity) << 0.02f;
    QTest::newRow("-infinity") << Upright(-infinity) << 0.02f;
    // The acceleration is finite but dt is NaN, so the step length alone is the hostile input.
    QTest::newRow("NaN step") << Upright(9.8f) << notANumber;
}

// The hostile step is dropped whole, its reading included: afterwards the
// scene moves exactly as a twin that never saw it.
void HostileInputsTest::nonFiniteAccelerationLeavesTheSwingAsItWas()
{
    QFETCH(QVector3D, acceleration);
    QFETCH(float, dt);
    // hit and twin receive identical readings, except for the single hostile step that only hit
    // gets.
    WaveScene hit;
    WaveScene twin;
    SensorArray sensors;
    const float before[] = {9.8f, 9.1f, 10.4f};
    for (float y : before) {
        sensors.acceleration = Upright(y);
        hit.UpdateFromReadings(sensors, 0.02f);
        twin.UpdateFromReadings(sensors, 0.02f);
    }
    const float level = hit.Level();
    const float velocity = hit.Velocity();
    // A non-zero state gives the "unchanged after the hostile step" check meaning; a scene still
    // at rest could pass it by staying at zero.
    QVERIFY(level != 0.0f);

    sensors.acceleration = acceleration;
    hit.UpdateFromReadings(sensors, dt);
    QCOMPARE(hit.Level(), level);
    QCOMPARE(hit.Velocity(), velocity);

    // These readings swing above and below 9.8. Anything left over from the hostile step would
    // make hit and twin differ on some frame, and every frame is compared.
    const float after[] = {8.0f, 9.8f, 9.8f, 12.5f};
    for (float y : after) {
        sensors.acceleration = Upright(y);
        hit.UpdateFromReadings(sensors, 0.02f);
        twin.UpdateFromReadings(sensors, 0.02f);
        QCOMPARE(hit.Level(), twin.Level());
        QCOMPARE(hit.Velocity(), twin.Velocity());
    }
}

// A finite but absurd reading is taken like any other: the level jumps by
// the spring's formula and then dies out under steady readings.
void HostileInputsTest::hugeAccelerationSwingsAndDiesOut()
{
    WaveScene scene;
    SensorArray sensors;
    // 1e30 is finite in float, so this step is taken rather than dropped.
    sensors.acceleration = Upright(1e30f);
    scene.UpdateFromReadings(sensors, 0.01f);
    // (0 + 50 * 1e30 * 0.01) * 0.95, then 0.01 of that.
    QVERIFY(qFuzzyCompare(scene.Velocity(), 4.75e29f));
    QVERIFY(qFuzzyCompare(scene.Level(), 4.75e27f));

    sensors.acceleration = Upright(9.8f);
    // 3000 frames of 0.02 s make 60 s of simulated time. Each frame is checked, so an overflow to
    // infinity or NaN is caught on the frame where it happens and reported by its number.
    for (int frame = 0; frame < 3000; ++frame) {
        scene.UpdateFromReadings(sensors, 0.02f);
        QVERIFY2(std::isfinite(scene.Level()) && std::isfinite(scene.Velocity()),
                 qPrintable(QString("frame %1").arg(frame)));
    }
    // The swing from the absurd reading must have died out to under 1e-3 by the end.
    QVERIFY(std::fabs(scene.Level()) < 1e-3f);
}

void HostileInputsTest::tunerReportsGiveTheSumHalved_data()
{
    QTest::addColumn<int>("strength");
    QTest::addColumn<int>("shuffles");
    QTest::addColumn<int>("noise");
    // Channel 1 adds 90, channel 0 adds nothing; the sum is halved towards zero.
    QTest::newRow("0 on channel 1") << 0 << 0 << 45;
    QTest::newRow("100 on channel 1") << 100 << 0 << 95;
    // 19 shuffles from channel 1 reach channel (1 + 19) % 20 = 0, where nothing is added, and 3 /
    // 2 truncates to 1.
    QTest::newRow("3 on channel 0") << 3 << 19 << 1;
    QTest::newRow("-1 on channel 1") << -1 << 0 << 44;
    QTest::newRow("-1 on channel 0") << -1 << 19 << 0;
    QTest::newRow("101 on channel 1") << 101 << 0 << 95;
    // (101 + 0) / 2 = 50: strengths above 100 are not clamped.
    QTest::newRow("101 on channel 0") << 101 << 19 << 50;
    // (-2147483648 + 90) / 2 = -2147483558 / 2 = -1073741779.
    QTest::newRow("INT_MIN on channel 1") << INT_MIN << 0 << -1073741779;
    QTest::newRow("INT_MIN on channel 0") << INT_MIN << 19 << -1073741824;
    // 2147483647 + 90 = 2147483737 does not fit in int. The expected 1073741868 is that sum
    // halved, so the sum must be formed without wrapping.
    QTest::newRow("INT_MAX on channel 1") << INT_MAX << 0 << 1073741868;
    QTest::newRow("INT_MAX on channel 0") << INT_MAX << 19 << 1073741823;
}

void HostileInputsTest::tunerReportsGiveTheSumHalved()
{
    QFETCH(int, strength);
    QFETCH(int, shuffles);
    QFETCH(int, noise);
    // Cleared so that controls left by earlier rows are not present when Only() is asked for this
    // radio's control.
    tuners.controls.clear();
    // Swallows the radio's console messages while the test runs.
    CoutCapture output;
    Radio radio;
    // Switching on steps a fresh radio from channel 0 to channel 1, which is what the table's
    // channel-1 rows assume.
    radio.Switch(true);
    for (int shuffle = 0; shuffle < shuffles; ++shuffle)
        radio.Shuffle();
    RecordingTunerControl* control = tuners.Only();
    QVERIFY(control);

    control->ReportStrength(strength);
    QCOMPARE(radio.GetNoise(), noise);
}

void HostileInputsTest::aFloodOfReportsKeepsTheLast()
{
    tuners.controls.clear();
    CoutCapture output;
    Radio radio;
    radio.Switch(true);
    RecordingTunerControl* control = tuners.Only();
    QVERIFY(control);
    const int extremes[] = {INT_MIN, -1, 101, INT_MAX};
    // 10000 is a multiple of 4, so the last report, number 9999, is extremes[3], INT_MAX. That
    // gives (2147483647 + 90) / 2 = 1073741868.
    for (int report = 0; report < 10000; ++report)
        control->ReportStrength(extremes[report % 4]);
    QCOMPARE(radio.GetNoise(), 1073741868);
    control->ReportStrength(64);
    // (64 + 90) / 2 = 77: nothing from the flood survives beyond the latest report.
    QCOMPARE(radio.GetNoise(), 77);
}

void HostileInputsTest::mediaPathsThatCannotPlay_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QString>("localFile");
    // Static so the folder outlives this data function and still exists while the rows run. No
    // file is created in it, so every file path named below is missing.
    static QTemporaryDir folder;
    // The Lieder subfolder is never created either, so this path is missing at two levels.
    const QString missing = folder.filePath(QString::fromUtf8("Lieder/Stürme — 嵐.mp3"));
    QTest::newRow("missing") << folder.filePath("absent.mp3").toUtf8() << folder.filePath("absent.mp3");
    // An existing directory, which cannot be played as media.
    QTest::newRow("directory") << folder.path().toUtf8() << folder.path();
    QTest::newRow("missing, non-ASCII") << missing.toUtf8() << missing;
    // Bytes that are no UTF-8 at all name the file through replacement characters.
    const QByteArray broken = folder.path().toUtf8() + "/\xff\xfe.mp3";
    // The expected local file is the broken bytes read as UTF-8, the same text that Load must
    // derive from them.
    QTest::newRow("not UTF-8") << broken << QString::fromUtf8(broken);
}

void HostileInputsTest::mediaPathsThatCannotPlay()
{
    QFETCH(QByteArray, path);
    QFETCH(QString, localFile);
    Mp3Player mp3;
    // The raw bytes are handed over as a std::string.
    mp3.Load(path.toStdString());
    QCOMPARE(mp3.Player()->media().request().url().toLocalFile(), localFile);
    // Loading sets volume 60 and leaves the player unmuted, whatever the path.
    QCOMPARE(mp3.Player()->volume(), 60);
    QVERIFY(!mp3.Player()->isMuted());

    mp3.Switch(true);
    // IsPlaying reflects the request to play; it is set before the back end has judged the media.
    QVERIFY(mp3.IsPlaying());
    // Either sign of rejection is accepted, since the back end may report a bad path as invalid
    // media or as an error.
    QTRY_VERIFY_WITH_TIMEOUT(mp3.Player()->mediaStatus() == QMediaPlayer::InvalidMedia
                                 || mp3.Player()->error() != QMediaPlayer::NoError,
                             backEndPatienceMs);
    mp3.Switch(false);
    QVERIFY(!mp3.IsPlaying());
    // Switching off must still reach the player after it has failed.
    QCOMPARE(mp3.Player()->state(), QMediaPlayer::StoppedState);
}

void HostileInputsTest::emptyMediaPathLeavesNoMedia()
{
    Mp3Player mp3;
    mp3.Load(std::string());
    // An empty path sets no URL, so the player stays at NoMedia.
    QVERIFY(mp3.Player()->media().request().url().isEmpty());
    QCOMPARE(mp3.Player()->mediaStatus(), QMediaPlayer::NoMedia);
    QCOMPARE(mp3.Player()->volume(), 60);
    // Playing nothing is asked for and recorded; the player has nothing to play.
    mp3.Switch(true);
    QVERIFY(mp3.IsPlaying());
    // One pass of the event loop lets the player react to the play request before the check.
    QCoreApplication::processEvents();
    QVERIFY(mp3.Player()->mediaStatus() == QMediaPlayer::NoMedia
            || mp3.Player()->error() != QMediaPlayer::NoError);
    mp3.Switch(false);
    QVERIFY(!mp3.IsPlaying());
}

QTEST_GUILESS_MAIN(HostileInputsTest)
#include "tst_hostile_inputs.moc"
