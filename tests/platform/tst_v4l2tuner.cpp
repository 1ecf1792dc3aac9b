/*
 * Tests the V4L2 FM tuner against the preloaded fake device, which writes each request it receives
 * as a line to a log in a temporary folder and acts as unplugged once a "gone" file exists.
 * Environment variables steer both the fake and the device search; initTestCase sets them before
 * the tuner is installed, and init() resets the per-row ones before each test. The helper Given
 * reads the log back, so most checks wait until the expected lines appear. Further tests cover the
 * device search, tuning units, strength and stereo reports, muting, station scanning, the
 * station-choice variable, and the choice of sound card and audio input.
 */
#include "platform/tuner/stationchoice.h"
#include "platform/tuner/v4l2/capturechoice.h"
#include "platform/tuner/v4l2/v4l2stationscan.h"
#include "platform/tuner/v4l2/v4l2tuner.h"
#include "platform/tuner/v4l2/v4l2tunercontrol.h"
#include "signal/onairstations.h"
#include "support/coutcapture.h"

#include <QDir>
#include <QFile>
#include <QMediaService>
#include <QRadioTuner>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The V4L2 tuner on the devices of the fake this test runs with preloaded
// (v4l2/fakeradio.cpp): a receiver with stations at 102.8 MHz (full
// strength, stereo), 93.3 MHz (a fifth, mono) and 106.2 MHz (half, stereo),
// and a transmitter where a row puts one. The tuner the radio service makes
// plays the list (RADIOSHOW_STATIONS=list): it is given exactly the
// frequencies asked.
class V4l2TunerTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void choosesOnlyFmReceivers_data();
    void choosesOnlyFmReceivers();
    void tunesInTheTunersUnit_data();
    void tunesInTheTunersUnit();
    void reportsStrengthAndStereo_data();
    void reportsStrengthAndStereo();
    void mutedWhenOff();
    void silentWhenUnplugged();
    void playsTheStationsOnTheAir_data();
    void playsTheStationsOnTheAir();
    void pressEndsTheScan();
    void stationChoice_data();
    void stationChoice();
    void findsTheSticksSoundCard_data();
    void findsTheSticksSoundCard();
    void choosesTheAudioInput_data();
    void choosesTheAudioInput();

private:
    // The lines of the receiver's log that start with what.
    QStringList Given(const QString& what) const;

    // Holds the fake's log and gone files, whose paths reach the fake through the environment.
    QTemporaryDir folder;
};

namespace {

const char receiverPath[] = "/dev/radio1";

}

void V4l2TunerTest::initTestCase()
{
    QVERIFY(folder.isValid());
    // The fake and the search read these variables, so they must be set before InstallV4l2Tuner.
    qputenv("RADIOSHOW_FAKE_RADIO", receiverPath);
    qputenv("RADIOSHOW_FAKE_RADIO_LOG", folder.filePath(QStringLiteral("log")).toUtf8());
    qputenv("RADIOSHOW_FAKE_RADIO_GONE", folder.filePath(QStringLiteral("gone")).toUtf8());
    qputenv(v4l2DeviceVariable, receiverPath);
    // In list mode the tuner receives exactly the frequencies asked, which the tuning checks below
    // depend on.
    qputenv(stationchoice::variable, "list");
    InstallV4l2Tuner();
    // The rows below change the variables the search reads: it ends first.
    QCOMPARE(QString::fromStdString(ChosenV4l2Radio()), QString(receiverPath));
}

void V4l2TunerTest::init()
{
    // Removing the log means Given sees only this test's lines, and removing gone plugs the device
    // back in.
    QFile::remove(folder.filePath(QStringLiteral("log")));
    QFile::remove(folder.filePath(QStringLiteral("gone")));
    // choosesOnlyFmReceivers rows overwrite the device variable, so it is put back here.
    qputenv(v4l2DeviceVariable, receiverPath);
    qunsetenv("RADIOSHOW_FAKE_RADIO_UNIT");
    qunsetenv("RADIOSHOW_FAKE_RADIO_BAND");
    qunsetenv("RADIOSHOW_FAKE_TRANSMITTER");
    qunsetenv("RADIOSHOW_FAKE_RADIO_SEEK");
}

QStringList V4l2TunerTest::Given(const QString& what) const
{
    QFile log(folder.filePath(QStringLiteral("log")));
    // No log yet means the fake has written nothing, so the result is empty.
    if (!log.open(QIODevice::ReadOnly))
        return QStringList();
    // what is a regular expression followed by a space, so "(mute|frequency)" keeps both kinds of
    // line in log order.
    return QString::fromUtf8(log.readAll()).split('\n').filter(QRegularExpression('^' + what + ' '));
}

void V4l2TunerTest::choosesOnlyFmReceivers_data()
{
    QTest::addColumn<QByteArray>("named");
    QTest::addColumn<QByteArray>("transmitter");
    QTest::addColumn<QByteArray>("band");
    QTest::addColumn<QString>("chosen");
    // With /dev/radio0 a transmitter and no name given, the search passes over it and picks the
    // receiver.
    QTest::newRow("the receiver after a transmitter")
        << QByteArray() << QByteArray("/dev/radio0") << QByteArray() << receiverPath;
    // A named transmitter is refused and not replaced by another device.
    QTest::newRow("a transmitter named")
        << QByteArray("/dev/radio0") << QByteArray("/dev/radio0") << QByteArray() << QString();
    QTest::newRow("no FM band") << QByteArray() << QByteArray() << QByteArray("japan") << QString();
    QTest::newRow("a path that does not exist")
        << folder.filePath(QStringLiteral("none")).toUtf8() << QByteArray() << QByteArray() << QString();
}

void V4l2TunerTest::choosesOnlyFmReceivers()
{
    QFETCH(QByteArray, named);
    QFETCH(QByteArray, transmitter);
    QFETCH(QByteArray, band);
    QFETCH(QString, chosen);
    // An empty name leaves the choice to the search, as the first row shows.
    qputenv(v4l2DeviceVariable, named);
    qputenv("RADIOSHOW_FAKE_TRANSMITTER", transmitter);
    qputenv("RADIOSHOW_FAKE_RADIO_BAND", band);
    QCOMPARE(QString::fromStdString(FindV4l2Radio()), chosen);
}

void V4l2TunerTest::tunesInTheTunersUnit_data()
{
    QTest::addColumn<QByteArray>("unit");
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<int>("tunedHz");
    // In 62.5 Hz units, 102800000 / 62.5 = 1644800 and 93300000 / 62.5 = 1492800.
    QTest::newRow("62.5 Hz") << QByteArray("62.5Hz") << QStringList {"frequency 1644800", "frequency 1492800"}
                             << 93300000;
    // In 62.5 kHz units, 93.3 MHz is 1492.8, sent as 1493, which reads back as 1493 × 62500 =
    // 93312500 Hz; 102.8 MHz is 1644.8, sent as 1645.
    QTest::newRow("62.5 kHz, rounded")
        << QByteArray("62.5kHz") << QStringList {"frequency 1645", "frequency 1493"} << 93312500;
    QTest::newRow("1 Hz") << QByteArray("1Hz") << QStringList {"frequency 102800000", "frequency 93300000"}
                          << 93300000;
}

void V4l2TunerTest::tunesInTheTunersUnit()
{
    QFETCH(QByteArray, unit);
    QFETCH(QStringList, given);
    QFETCH(int, tunedHz);
    qputenv("RADIOSHOW_FAKE_RADIO_UNIT", unit);
    QRadioTuner tuner;
    QVERIFY(qobject_cast<V4l2TunerControl*>(tuner.service()->requestControl(QRadioTunerControl_iid)));
    tuner.setFrequency(102800000);
    tuner.start();
    // The first tuning must reach the device before retuning, so that the two log lines come in a
    // fixed order.
    QTRY_COMPARE(Given(QStringLiteral("frequency")).size(), 1);
    tuner.setFrequency(93300000);
    QTRY_COMPARE(Given(QStringLiteral("frequency")), given);
    // frequency() follows the device's value converted back, so the 62.5 kHz row ends at 93312500
    // rather than the 93.3 MHz asked.
    QTRY_COMPARE(tuner.frequency(), tunedHz);
}

void V4l2TunerTest::reportsStrengthAndStereo_data()
{
    QTest::addColumn<int>("hz");
    QTest::addColumn<int>("strength");
    QTest::addColumn<bool>("stereo");
    QTest::newRow("full, stereo") << 102800000 << 100 << true;
    QTest::newRow("a fifth, mono") << 93300000 << 20 << false;
    QTest::newRow("half, stereo") << 106200000 << 50 << true;
    // 95 MHz has no station on the fake: the strength is 0 and the sound is mono.
    QTest::newRow("no station") << 95000000 << 0 << false;
}

void V4l2TunerTest::reportsStrengthAndStereo()
{
    QFETCH(int, hz);
    QFETCH(int, strength);
    QFETCH(bool, stereo);
    QRadioTuner tuner;
    QSignalSpy reports(&tuner, &QRadioTuner::signalStrengthChanged);
    tuner.setFrequency(hz);
    tuner.start();
    QTRY_COMPARE(Given(QStringLiteral("frequency")).size(), 1);
    QTRY_COMPARE(tuner.signalStrength(), strength);
    QTRY_COMPARE(tuner.isStereo(), stereo);
    // Four more readings of the same strength are no change to report.
    QTest::qWait(4 * FmTunerControl::reportIntervalMs);
    // Only the change from the initial 0 is reported, so a frequency with no station reports
    // nothing at all.
    QCOMPARE(reports.count(), strength ? 1 : 0);
}

void V4l2TunerTest::mutedWhenOff()
{
    {
        QRadioTuner tuner;
        tuner.setVolume(70);
        tuner.start();
        // The device thread may mute the tuner it opens before start() is
        // asked: what counts is that it ends up unmuted.
        QTRY_COMPARE(Given(QStringLiteral("mute")).value(Given(QStringLiteral("mute")).size() - 1, "-"),
                     QStringLiteral("mute 0"));
        // A volume set before start() reaches the device only once.
        QCOMPARE(Given(QStringLiteral("volume")), QStringList {"volume 11"});
        // Stopping mutes, starting again unmutes, and destroying the tuner at the end of the block
        // mutes once more.
        tuner.stop();
        QTRY_COMPARE(Given(QStringLiteral("mute")).last(), QStringLiteral("mute 1"));
        tuner.start();
        QTRY_COMPARE(Given(QStringLiteral("mute")).last(), QStringLiteral("mute 0"));
    }
    QCOMPARE(Given(QStringLiteral("mute")).last(), QStringLiteral("mute 1"));
}

void V4l2TunerTest::silentWhenUnplugged()
{
    QRadioTuner tuner;
    tuner.setFrequency(102800000);
    tuner.start();
    QTRY_COMPARE(tuner.signalStrength(), 100);
    QFile gone(folder.filePath(QStringLiteral("gone")));
    // Creating the gone file unplugs the fake; the strength must then fall to 0 and stereo must go
    // off.
    QVERIFY(gone.open(QIODevice::WriteOnly));
    QTRY_COMPARE(tuner.signalStrength(), 0);
    QVERIFY(!tuner.isStereo());
}

void V4l2TunerTest::playsTheStationsOnTheAir_data()
{
    QTest::addColumn<QByteArray>("seek");
    QTest::addColumn<bool>("onAir");
    // "1" turns on the fake's own seek, an empty value makes the scan step the grid itself, and
    // the last row skips the scan so that the list is played.
    QTest::newRow("the tuner's own seek") << QByteArray("1") << true;
    QTest::newRow("stepping the grid") << QByteArray() << true;
    QTest::newRow("the list") << QByteArray() << false;
}

// The show's first seven steps, three of them on the fake's stations.
void V4l2TunerTest::playsTheStationsOnTheAir()
{
    QFETCH(QByteArray, seek);
    QFETCH(bool, onAir);
    qputenv("RADIOSHOW_FAKE_RADIO_SEEK", seek);
    // 62.5 Hz units make the logged value convert back exactly: 1644800 × 125 / 2 = 102800000.
    qputenv("RADIOSHOW_FAKE_RADIO_UNIT", "62.5Hz");
    const QMap<int, int> strengths {{93300000, 20}, {102800000, 100}, {106200000, 50}};
    std::shared_ptr<V4l2StationScan> scan;
    if (onAir) {
        scan = std::make_shared<V4l2StationScan>(receiverPath, OnAirStations::Grid(false),
                                                 std::chrono::milliseconds(0));
        QTRY_VERIFY(scan->Ended());
        const std::vector<int> found = scan->Found();
        // The scan finds exactly the three stations, in ascending order like the map's keys.
        QCOMPARE(QList<int>(found.begin(), found.end()), strengths.keys());
        // The seek request appears in the log only when the fake offers its own seek.
        QCOMPARE(Given(QStringLiteral("seek")).isEmpty(), seek.isEmpty());
        // The scan mutes the device before its first tuning.
        QCOMPARE(Given(QStringLiteral("(mute|frequency)")).value(0), QStringLiteral("mute 1"));
    }
    // The scan's tunings are already in the log, so each step counts on from them.
    const int scanned = Given(QStringLiteral("frequency")).size();
    V4l2TunerControl control(receiverPath, scan);
    const QList<int> asked {102800000, 93300000, 106200000, 96200000, 105500000, 98100000, 92500000};
    int previous = 0;
    for (int step = 0; step < asked.size(); ++step) {
        control.setFrequency(asked[step]);
        if (step == 0)
            control.start();
        QTRY_COMPARE(Given(QStringLiteral("frequency")).size(), scanned + step + 1);
        const int tuned = Given(QStringLiteral("frequency")).last().section(' ', 1).toInt() * 125 / 2;
        // In list mode, or for a frequency the scan found, the device gets exactly what was asked;
        // otherwise it is sent to a found station other than the last one, so 96.2 MHz after 106.2
        // MHz goes to 93.3 or 102.8 MHz.
        if (!onAir || strengths.contains(asked[step]))
            QCOMPARE(tuned, asked[step]);
        else
            QVERIFY(strengths.contains(tuned) && tuned != previous);
        // The strength and the frequency come in one report.
        QTRY_COMPARE(control.signalStrength(), strengths.value(tuned));
        // frequency() keeps the asked value even when the device was sent to another station.
        QCOMPARE(control.frequency(), asked[step]);
        previous = tuned;
    }
}

// A scan that would take minutes ends at the press, and the tuner plays.
void V4l2TunerTest::pressEndsTheScan()
{
    const auto scan = std::make_shared<V4l2StationScan>(receiverPath, OnAirStations::Grid(false),
                                                        std::chrono::seconds(1));
    V4l2TunerControl control(receiverPath, scan);
    // Before start(), the scan has muted the device exactly once.
    QTRY_COMPARE(Given(QStringLiteral("mute")), QStringList {"mute 1"});
    control.start();
    // start() ends the scan well before a full pass and unmutes the device.
    QTRY_VERIFY(scan->Ended());
    QTRY_COMPARE(Given(QStringLiteral("mute")).last(), QStringLiteral("mute 0"));
}

void V4l2TunerTest::stationChoice_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("onAir");
    QTest::addColumn<bool>("told");
    // Unset or "on-air" chooses on-air quietly, "list" chooses the list, and any other value falls
    // back to on-air with a message.
    QTest::newRow("unset") << QByteArray() << true << false;
    QTest::newRow("on-air") << QByteArray("on-air") << true << false;
    QTest::newRow("list") << QByteArray("list") << false << false;
    QTest::newRow("anything else") << QByteArray("local") << true << true;
}

void V4l2TunerTest::stationChoice()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, onAir);
    QFETCH(bool, told);
    const QByteArray kept = qgetenv(stationchoice::variable);
    qputenv(stationchoice::variable, value);
    CoutCapture errors(std::cerr);
    QCOMPARE(stationchoice::OnAir(), onAir);
    // The kept value is restored right away, so the other tests stay in list mode.
    qputenv(stationchoice::variable, kept);
    // told means something reached std::cerr while the variable was read.
    QCOMPARE(!errors.Text().empty(), told);
}

void V4l2TunerTest::findsTheSticksSoundCard_data()
{
    QTest::addColumn<QString>("cardInterface");
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("id");
    QTest::newRow("a card beside the radio's interface") << "1-2:1.1"
                                                         << "/dev/radio1"
                                                         << "Radio";
    QTest::newRow("a card on another USB device") << "1-3:1.1"
                                                  << "/dev/radio1"
                                                  << "";
    QTest::newRow("a radio sysfs does not know") << "1-2:1.1"
                                                 << "/dev/radio7"
                                                 << "";
}

// A sysfs tree of a USB stick, 1-2, with the radio on interface 1.2.
void V4l2TunerTest::findsTheSticksSoundCard()
{
    QFETCH(QString, cardInterface);
    QFETCH(QString, radio);
    QFETCH(QString, id);
    QTemporaryDir sysfs;
    QVERIFY(sysfs.isValid());
    const QDir root(sysfs.path());
    const QString usb = QStringLiteral("devices/pci0000:00/usb1/");
    QVERIFY(root.mkpath(usb + "1-2/1-2:1.2/video4linux/radio1"));
    QVERIFY(root.mkpath(usb + "1-3/1-3:1.0"));
    // section() takes the USB device from the interface, so "1-2:1.1" puts the card under
    // usb1/1-2/1-2:1.1/sound/card3.
    const QString card = usb + cardInterface.section(':', 0, 0) + '/' + cardInterface + "/sound/card3";
    QVERIFY(root.mkpath(card));
    QFile idFile(root.filePath(card + "/id"));
    QVERIFY(idFile.open(QIODevice::WriteOnly));
    // The id file ends in a newline, but the expected id is "Radio" without it.
    idFile.write("Radio\n");
    idFile.close();
    QVERIFY(root.mkpath(QStringLiteral("class/video4linux/radio1")));
    // The class entry links radio1 to its interface 1-2:1.2; /dev/radio7 has no entry, so its
    // lookup yields an empty id.
    QVERIFY(
        QFile::link(root.filePath(usb + "1-2/1-2:1.2"), root.filePath("class/video4linux/radio1/device")));
    QCOMPARE(QString::fromStdString(capturechoice::CardId(sysfs.path().toStdString(), radio.toStdString())),
             id);
}

void V4l2TunerTest::choosesTheAudioInput_data()
{
    const QStringList inputs {"speakers.monitor", "alsa_input.usb-Radio-00.analog-stereo",
                              "default:CARD=Radio"};
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("cardId");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("told");
    // A named input that exists wins over the card.
    QTest::newRow("named, over the card") << inputs << "speakers.monitor"
                                          << "Radio"
                                          << "speakers.monitor" << false;
    QTest::newRow("named, no such input") << inputs << "tuner.monitor"
                                          << "Radio"
                                          << "" << true;
    // With no name, the first input in list order matching the card is chosen: the alsa input
    // rather than "default:CARD=Radio".
    QTest::newRow("the card's first input") << inputs << ""
                                            << "Radio" << inputs[1] << false;
    QTest::newRow("a card no input matches") << inputs << ""
                                             << "Stick"
                                             << "" << true;
    // With neither a name nor a card, nothing is chosen and nothing is told.
    QTest::newRow("neither: the hardware path") << inputs << ""
                                                << ""
                                                << "" << false;
}

void V4l2TunerTest::choosesTheAudioInput()
{
    QFETCH(QStringList, inputs);
    QFETCH(QString, named);
    QFETCH(QString, cardId);
    QFETCH(QString, chosen);
    QFETCH(bool, told);
    // why starts non-empty, so the rows that expect no message need Choose to clear it.
    std::string why = "left over";
    QCOMPARE(capturechoice::Choose(inputs, named, cardId, &why), chosen);
    QCOMPARE(!why.empty(), told);
}

QTEST_GUILESS_MAIN(V4l2TunerTest)
#include "tst_v4l2tuner.moc"
