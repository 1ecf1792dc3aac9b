/*
 * Checks Radio against a recording tuner fixture. It covers the exact sequence of tuner calls on
 * switching on and off, on destruction and on forced off and on, shuffling through a list of 20
 * stations, and the noise and flag each channel derives from a signal strength. A fresh radio
 * starts on channel 0, each shuffle steps to the next channel modulo 20, and switching on steps
 * once more before tuning. init clears the fixture's recorded calls and controls, so each test
 * sees only its own radio's traffic. CoutCapture collects the radio's console messages in a string
 * stream.
 */
#include "audio/radio.h"
#include "support/recordingtuners.h"

#include <QRadioTuner>
#include <QtTest>

#include <climits>
#include <iostream>
#include <sstream>

namespace {

// The station list as the radio must play it: Hz, flag, noise offset.
const int stationHz[20] = {
    91100000, 102800000, 93300000,  106200000, 96200000,  105500000, 98100000,
    92500000, 89000000,  104600000, 102300000, 88600000,  100000000, 94900000,
    87900000, 98900000,  103700000, 94000000,  101100000, 91900000,
};

// Channels 0, 2 and 10 are flagged. There GetSuperNoise gives 1 and the noise adds nothing before
// halving; every other channel adds 90.
bool IsFlagged(int channel)
{
    return channel == 0 || channel == 2 || channel == 10;
}

// Collects what is written to std::cout while it lives.
class CoutCapture
{
public:
    // text is declared before saved, so the stream already exists when its buffer is swapped into
    // std::cout. The buffer it replaces is kept for the destructor.
    CoutCapture()
        : saved(std::cout.rdbuf(text.rdbuf()))
    {
    }
    // Puts the original buffer back; otherwise std::cout would keep writing into this object's
    // destroyed stream.
    ~CoutCapture() { std::cout.rdbuf(saved); }
    QString Text() const { return QString::fromStdString(text.str()); }

private:
    std::ostringstream text;
    std::streambuf* saved;
};

// While the radio is off, Shuffle changes only the channel, so this reaches the target without
// tuner calls. For channel 0 a fresh radio needs no step at all.
void StepTo(Radio& radio, int channel)
{
    while (radio.Channel() != channel)
        radio.Shuffle();
}

}

class RadioTest : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void switchingOnConfiguresStartsThenTunes();
    void switchingOffStopsAndDropsTheTuner();
    void destructionDeletesTheTunerWithoutStopping();
    void shuffleWalksTheStationsInOrder();
    void shuffleWhileOffMakesNoTunerCall();
    void forcedOffStaysSilentUntilSwitchedOffAndOn();
    void volumeAndTuningReachOnlyARunningTuner();
    void noiseAndFlagPerChannel_data();
    void noiseAndFlagPerChannel();
    void noiseFromAnyReport_data();
    void noiseFromAnyReport();
    void reportsReachTheNoise();

private:
    // Even where the system has a radio plugin, these tests talk to their own control.
    RecordingTuners tuners;
};

void RadioTest::init()
{
    // tuners lives as long as the test object, so its records are cleared here to keep one test's
    // radio out of the next test's results.
    tuners.calls.clear();
    tuners.controls.clear();
}

void RadioTest::switchingOnConfiguresStartsThenTunes()
{
    Radio radio;
    CoutCapture output;

    radio.Switch(true);
    QCOMPARE(output.Text(), QStringLiteral("activating radio\n"));
    QVERIFY(tuners.Only());
    // Band and volume are set before start, and channel 1's frequency is sent only once the tuner
    // is running.
    QCOMPARE(tuners.calls, QStringList({"band FM", "volume 70", "start", "frequency 102800000"}));
    QVERIFY(radio.Tuner());
    QCOMPARE(radio.Tuner()->parent(), &radio);
    QVERIFY(radio.IsOn());
    QCOMPARE(radio.Channel(), 1);
    QCOMPARE(radio.Frequency(), 102800000);

    // A second Switch(true) while on does nothing: no message, no new control, no tuner call and
    // no channel step.
    radio.Switch(true);
    QCOMPARE(output.Text(), QStringLiteral("activating radio\n"));
    QCOMPARE(tuners.controls.size(), 1);
    QCOMPARE(tuners.calls.size(), 4);
    QCOMPARE(radio.Channel(), 1);
}

void RadioTest::switchingOffStopsAndDropsTheTuner()
{
    Radio radio;
    radio.Switch(true);
    tuners.calls.clear();
    CoutCapture output;

    radio.Switch(false);
    QCOMPARE(output.Text(), QStringLiteral("stopping radio\n"));
    // stop comes before the tuner object is deleted, which the fixture records as "gone".
    QCOMPARE(tuners.calls, QStringList({"stop", "gone"}));
    QVERIFY(!radio.Tuner());
    QVERIFY(!radio.IsOn());

    // Switching off an already-off radio prints nothing more and makes no tuner call.
    radio.Switch(false);
    QCOMPARE(output.Text(), QStringLiteral("stopping radio\n"));
    QCOMPARE(tuners.calls.size(), 2);
}

void RadioTest::destructionDeletesTheTunerWithoutStopping()
{
    auto* radio = new Radio;
    radio->Switch(true);
    tuners.calls.clear();

    // Deleting a running radio deletes its tuner, which is its QObject child, without sending stop
    // first.
    delete radio;
    QCOMPARE(tuners.calls, QStringList({"gone"}));
}

void RadioTest::shuffleWalksTheStationsInOrder()
{
    Radio radio;
    radio.Switch(true);
    tuners.calls.clear();

    QStringList expected;
    // Starting from channel 1, step s lands on channel (1 + s) % 20: step 19 wraps to channel 0
    // and step 20 returns to channel 1.
    for (int step = 1; step <= 20; ++step) {
        const int channel = (1 + step) % 20;
        expected << QStringLiteral("frequency %1").arg(stationHz[channel]);
        radio.Shuffle();
        QCOMPARE(radio.Channel(), channel);
        QCOMPARE(radio.Frequency(), stationHz[channel]);
        if (channel == 0)
            QCOMPARE(radio.Frequency(), 91100000);
    }
    QCOMPARE(tuners.calls, expected);
    QCOMPARE(radio.Channel(), 1);
}

void RadioTest::shuffleWhileOffMakesNoTunerCall()
{
    Radio radio;
    radio.Shuffle();
    radio.Shuffle();
    radio.Shuffle();
    // Three shuffles from a fresh radio's channel 0 give channel 3, stationHz[3] = 106200000, and
    // no tuner is made.
    QCOMPARE(radio.Channel(), 3);
    QCOMPARE(radio.Frequency(), 106200000);
    QVERIFY(tuners.controls.isEmpty());
    QVERIFY(!radio.Tuner());

    radio.Switch(true);
    // Switching on steps from channel 3 to 4 and tunes to stationHz[4] = 96200000.
    QCOMPARE(tuners.calls.last(), QStringLiteral("frequency 96200000"));
    radio.Switch(false);
    tuners.calls.clear();
    radio.Shuffle();
    // Once off again, a shuffle steps from 4 to 5 and sends nothing.
    QCOMPARE(radio.Channel(), 5);
    QVERIFY(tuners.calls.isEmpty());
}

void RadioTest::forcedOffStaysSilentUntilSwitchedOffAndOn()
{
    Radio radio;
    radio.Switch(true);
    tuners.calls.clear();
    CoutCapture output;

    // ForceOff stops and drops the tuner but leaves IsOn true.
    radio.ForceOff();
    QCOMPARE(tuners.calls, QStringList({"stop", "gone"}));
    QVERIFY(!radio.Tuner());
    QVERIFY(radio.IsOn());

    // While forced off, Switch(true) finds the radio already on and does nothing: no tuner and no
    // message.
    radio.Switch(true);
    QVERIFY(!radio.Tuner());
    QCOMPARE(tuners.controls.size(), 1);
    QCOMPARE(output.Text(), QString());

    radio.ForceOff();
    // The second ForceOff finds no tuner and adds no calls. Only a real Switch(false) prints the
    // stop message and lets the next Switch(true) start again.
    radio.Switch(false);
    QCOMPARE(output.Text(), QStringLiteral("stopping radio\n"));
    QCOMPARE(tuners.calls.size(), 2);

    radio.Switch(true);
    QCOMPARE(output.Text(), QStringLiteral("stopping radio\nactivating radio\n"));
    QCOMPARE(tuners.controls.size(), 2);
    QVERIFY(tuners.controls.last());
    // The second tuner gets the same setup sequence, and the channel steps from 1 to 2,
    // stationHz[2] = 93300000.
    QCOMPARE(tuners.calls.mid(2), QStringList({"band FM", "volume 70", "start", "frequency 93300000"}));
    QCOMPARE(radio.Channel(), 2);
}

void RadioTest::volumeAndTuningReachOnlyARunningTuner()
{
    Radio radio;
    // While off, Tune records the frequency, SetVolume has no tuner to reach, and ForceOn creates
    // no tuner.
    radio.Tune(99000000);
    radio.SetVolume(20);
    radio.ForceOn();
    QCOMPARE(radio.Frequency(), 99000000);
    QVERIFY(tuners.controls.isEmpty());
    QVERIFY(!radio.Tuner());

    radio.Switch(true);
    tuners.calls.clear();
    radio.SetVolume(30);
    radio.Tune(100000000);
    radio.ForceOn();
    // ForceOn on a running radio adds no call, and Tune changes the frequency without moving the
    // channel.
    QCOMPARE(tuners.calls, QStringList({"volume 30", "frequency 100000000"}));
    QCOMPARE(radio.Frequency(), 100000000);
    QCOMPARE(radio.Channel(), 1);
}

void RadioTest::noiseAndFlagPerChannel_data()
{
    QTest::addColumn<int>("channel");
    for (int channel = 0; channel < 20; ++channel)
        QTest::addRow("channel %d", channel) << channel;
}

void RadioTest::noiseAndFlagPerChannel()
{
    QFETCH(int, channel);
    Radio radio;
    StepTo(radio, channel);

    // On flagged channels 0 gives 0 and 100 gives 50. Other channels add 90, so 0 gives 45 and 100
    // gives 95.
    QCOMPARE(radio.GetSuperNoise(), IsFlagged(channel) ? 1 : 0);
    radio.SetNoise(0);
    QCOMPARE(radio.GetNoise(), IsFlagged(channel) ? 0 : 45);
    radio.SetNoise(100);
    QCOMPARE(radio.GetNoise(), IsFlagged(channel) ? 50 : 95);
}

void RadioTest::noiseFromAnyReport_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("strength");
    QTest::addColumn<int>("noise");
    QTest::newRow("3 on channel 0") << 0 << 3 << 1;
    QTest::newRow("100 on channel 1") << 1 << 100 << 95;
    QTest::newRow("0 on channel 1") << 1 << 0 << 45;
    // (-1 + 0) / 2 truncates toward zero to 0, not -1.
    QTest::newRow("-1 flagged, truncated toward zero") << 0 << -1 << 0;
    QTest::newRow("-1 unflagged") << 1 << -1 << 44;
    // (-91 + 90) / 2 = -1 / 2 = 0, while -93 gives -3 / 2 = -1.
    QTest::newRow("-91 unflagged, truncated toward zero") << 3 << -91 << 0;
    QTest::newRow("-93 unflagged") << 4 << -93 << -1;
    QTest::newRow("101 flagged") << 2 << 101 << 50;
    QTest::newRow("101 unflagged") << 5 << 101 << 95;
    QTest::newRow("INT_MAX flagged") << 10 << INT_MAX << 1073741823;
    // (2147483647 + 90) / 2 = 1073741868, which needs the sum formed without int overflow.
    QTest::newRow("INT_MAX unflagged") << 19 << INT_MAX << 1073741868;
    QTest::newRow("INT_MIN flagged") << 0 << INT_MIN << -1073741824;
    // (-2147483648 + 90) / 2 = -1073741779.
    QTest::newRow("INT_MIN unflagged") << 1 << INT_MIN << -1073741779;
}

void RadioTest::noiseFromAnyReport()
{
    QFETCH(int, channel);
    QFETCH(int, strength);
    QFETCH(int, noise);
    Radio radio;
    StepTo(radio, channel);
    radio.SetNoise(strength);
    QCOMPARE(radio.GetNoise(), noise);
    QCOMPARE(radio.GetSuperNoise(), IsFlagged(channel) ? 1 : 0);
}

void RadioTest::reportsReachTheNoise()
{
    Radio radio;
    // A fresh radio reports noise 0 before any strength has arrived.
    QCOMPARE(radio.GetNoise(), 0);
    radio.Switch(true);
    RecordingTunerControl* control = tuners.Only();
    QVERIFY(control);

    // A report from the tuner control reaches the noise: (60 + 90) / 2 = 75.
    control->ReportStrength(60);
    QCOMPARE(radio.GetNoise(), 75);
    control->ReportStrength(INT_MIN);
    QCOMPARE(radio.GetNoise(), -1073741779);

    // The loop's last report is 9999 % 101 = 0. Then 37 gives (37 + 90) / 2 = 63.
    for (int report = 0; report < 10000; ++report)
        control->ReportStrength(report % 101);
    control->ReportStrength(37);
    QCOMPARE(radio.GetNoise(), 63);

    // Switching off drops the tuner but keeps the last noise.
    radio.Switch(false);
    QCOMPARE(radio.GetNoise(), 63);
}

QTEST_GUILESS_MAIN(RadioTest)
#include "tst_radio.moc"
