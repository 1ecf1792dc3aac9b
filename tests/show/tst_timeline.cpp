/*
 * Checks the show's timeline rules as plain functions of their inputs. PlanTick decides per tick
 * whether to shuffle the radio, switch it off or quit, and ClockEndsShow decides from elapsed
 * milliseconds alone. PlanRunningFrame and PlanWaitingFrame pick each frame's picture, angle, mix,
 * flag and whether lines are drawn. AdvancePhase and PulseScale drive a pulse, and StatisticsLine
 * formats the closing line. Only the scene test builds a real Radio, to feed the station order and
 * its super-noise into the frame rules.
 */
#include "audio/radio.h"
#include "show/timeline.h"

#include <QtTest>

#include <cmath>

class TimelineTest : public QObject
{
    Q_OBJECT
private slots:
    void ticksShuffleEverySixtiethTickUpTo1440();
    void tick1498SwitchesTheRadioOffAnd1500Quits();
    void withoutTheRadioTicksOnlyQuit();
    void clockEndsTheShowOnlyPast155000ms();

    void sceneZeroShowsTheWaitingPictureWithoutLines();
    void rulesFollowTheScenesAndTheStations();
    void waitingFrame();
    void mixFollowsTheNoise_data();
    void mixFollowsTheNoise();
    void noiseBeyondTheTunersRangeIsUsedUnclamped();

    void phaseWrapsIntoTheHalfOpenUnitRange_data();
    void phaseWrapsIntoTheHalfOpenUnitRange();
    void phaseSurvivesAStallOfHours();
    void pulseScaleRunsFrom1_42To1_75();

    void statisticsLine_data();
    void statisticsLine();
};

// Scans ticks 0 to 1600, so tick 0, 1500 and everything past 1440 must stay unshuffled; only
// multiples of 60 from 60 to 1440 may shuffle.
void TimelineTest::ticksShuffleEverySixtiethTickUpTo1440()
{
    QVector<int> shuffles;
    for (int tick = 0; tick <= 1600; ++tick) {
        if (PlanTick(tick, true).shuffle)
            shuffles << tick;
    }
    QVector<int> expected;
    for (int tick = 60; tick <= 1440; tick += 60)
        expected << tick;
    // Guards the expected list itself: 1440 / 60 gives 24 shuffles.
    QCOMPARE(expected.size(), 24);
    QCOMPARE(shuffles, expected);
}

void TimelineTest::tick1498SwitchesTheRadioOffAnd1500Quits()
{
    // Every tick is checked for both flags, so each flag is set on exactly one tick and never on
    // any other.
    for (int tick = 0; tick <= 1600; ++tick) {
        const TickPlan plan = PlanTick(tick, true);
        QCOMPARE(plan.radioOff, tick == 1498);
        QCOMPARE(plan.quit, tick == 1500);
    }
}

void TimelineTest::withoutTheRadioTicksOnlyQuit()
{
    // With no radio, shuffle and radioOff are never set, but the quit still lands on tick 1500.
    for (int tick = 0; tick <= 1600; ++tick) {
        const TickPlan plan = PlanTick(tick, false);
        QVERIFY(!plan.shuffle);
        QVERIFY(!plan.radioOff);
        QCOMPARE(plan.quit, tick == 1500);
    }
}

void TimelineTest::clockEndsTheShowOnlyPast155000ms()
{
    QVERIFY(!ClockEndsShow(0));
    QVERIFY(!ClockEndsShow(150000));
    // The bound is strict: 155000 ms itself does not end the show, and 155001 does.
    QVERIFY(!ClockEndsShow(155000));
    QVERIFY(ClockEndsShow(155001));
    // 2^40 ms lies beyond the int range, so the elapsed time must be handled as 64 bits.
    QVERIFY(ClockEndsShow(Q_INT64_C(1) << 40));
}

void TimelineTest::sceneZeroShowsTheWaitingPictureWithoutLines()
{
    for (int superNoise : {0, 1}) {
        // Noise 40 and 5000 ms must not matter in scene 0: picture 6 and mix 0.3 are fixed, and
        // the flag just copies superNoise.
        const FramePlan plan = PlanRunningFrame(0, 40, superNoise, 5000.0f);
        QCOMPARE(plan.picture, 6);
        QCOMPARE(plan.angle, 0.0f);
        QCOMPARE(plan.mix, 0.3f);
        QCOMPARE(plan.flag, float(superNoise));
        QVERIFY(!plan.drawLines);
    }
}

void TimelineTest::rulesFollowTheScenesAndTheStations()
{
    // The rule a frame took, told by its angle at 1000 ms into the show.
    const auto ruleOf = [](const FramePlan& plan) {
        // Scene 0 is the only scene expected to draw no lines.
        if (!plan.drawLines)
            return 1;
        if (plan.angle == 290000.0f)
            return 2;
        if (plan.angle == 280000.0f)
            return 3;
        if (plan.angle == -200000.0f)
            return 4;
        // Any other angle returns -1 and falls into the QFAIL branch.
        return plan.angle == 0.0f ? 5 : -1;
    };

    // The radio starts on the station after its first, and steps on with every scene.
    Radio radio;
    radio.Shuffle();
    QVector<int> flagged, spiral, reversed, still;
    for (int scene = 0; scene <= 24; ++scene) {
        // Scene 0 uses the shuffle made before the loop; each later scene adds one, so scene 19 is
        // on channel 0 and scene 21 on channel 2.
        if (scene > 0)
            radio.Shuffle();
        QCOMPARE(radio.Channel(), (scene + 1) % 20);
        // The radio's super-noise is what sends a scene to the flag rule.
        const FramePlan plan = PlanRunningFrame(scene, 40, radio.GetSuperNoise(), 1000.0f);
        switch (ruleOf(plan)) {
        case 1:
            QCOMPARE(scene, 0);
            break;
        case 2:
            spiral << scene;
            // The spiral always shows picture 5; every other lined rule cycles pictures by scene %
            // 6.
            QCOMPARE(plan.picture, 5);
            break;
        case 3:
            flagged << scene;
            QCOMPARE(plan.picture, scene % 6);
            break;
        case 4:
            reversed << scene;
            QCOMPARE(plan.picture, scene % 6);
            break;
        case 5:
            still << scene;
            QCOMPARE(plan.picture, scene % 6);
            break;
        default:
            QFAIL("a frame that follows no rule");
        }
    }
    // Scene 21 plays channel 2, a flagged station: the flag rule comes before the
    // every-third-scene rule.
    QCOMPARE(flagged, (QVector<int> {1, 9, 19, 21}));
    // The spiral comes every sixth scene from 5; the reversed rule takes the multiples of 3 except
    // the flagged 9 and 21.
    QCOMPARE(spiral, (QVector<int> {5, 11, 17, 23}));
    QCOMPARE(reversed, (QVector<int> {3, 6, 12, 15, 18, 24}));
    // All remaining scenes from 1 to 24 draw lines with angle 0.
    QCOMPARE(still, (QVector<int> {2, 4, 7, 8, 10, 13, 14, 16, 20, 22}));
}

void TimelineTest::waitingFrame()
{
    const FramePlan plan = PlanWaitingFrame();
    QCOMPARE(plan.picture, 6);
    QCOMPARE(plan.angle, 0.0f);
    // Unlike running scene 0, which also shows picture 6, the waiting frame has mix 0 rather than
    // 0.3.
    QCOMPARE(plan.mix, 0.0f);
    QCOMPARE(plan.flag, 0.0f);
    QVERIFY(!plan.drawLines);
    // 1.75 + 1.1 * -0.3 gives 1.42, the same value the pulse test expects for waitingPhase.
    QCOMPARE(PulseScale(waitingPhase), 1.75f + 1.1f * -0.3f);
}

void TimelineTest::mixFollowsTheNoise_data()
{
    QTest::addColumn<int>("noise");
    QTest::addColumn<float>("mix");
    QTest::addColumn<float>("spiralMix");
    // Mix falls by 0.01 per unit of noise from 1.0; from noise 2 up it sits at a fixed base. The
    // spiral's mix is 0.6 times it: 0.6, 0.594, 0.42.
    QTest::newRow("no signal") << 0 << 1.0f << 0.6f;
    QTest::newRow("a trace of signal") << 1 << 0.99f << 0.594f;
    QTest::newRow("signal") << 2 << 0.70000005f << 0.42f;
    QTest::newRow("full signal") << 95 << 0.70000005f << 0.42f;
}

void TimelineTest::mixFollowsTheNoise()
{
    QFETCH(int, noise);
    QFETCH(float, mix);
    QFETCH(float, spiralMix);
    // Scene 2 takes the plain rule, scene 5 the spiral's.
    QCOMPARE(PlanRunningFrame(2, noise, 0, 0.0f).mix, mix);
    // Compared within 1e-6 rather than exactly, since multiplying by 0.6 rounds differently.
    QVERIFY(std::abs(PlanRunningFrame(5, noise, 0, 0.0f).mix - spiralMix) < 1e-6f);
    // The strong-signal base is one float step above 0.7, not 0.7.
    if (noise > 1)
        QCOMPARE(PlanRunningFrame(2, noise, 0, 0.0f).mix, std::nextafter(0.7f, 1.0f));
}

void TimelineTest::noiseBeyondTheTunersRangeIsUsedUnclamped()
{
    // Noise -10 gives 1 + 0.1 = 1.1, above 1: nothing clamps the low side.
    QCOMPARE(PlanRunningFrame(2, -10, 0, 0.0f).mix, 1.0f + -10.0f * -0.01f);
    QVERIFY(PlanRunningFrame(2, -10, 0, 0.0f).mix > 1.0f);
    QCOMPARE(PlanRunningFrame(2, std::numeric_limits<int>::max(), 0, 0.0f).mix, 0.70000005f);
    // INT_MIN gives roughly 2.1e7 from the linear rule, large but finite.
    QVERIFY(std::isfinite(PlanRunningFrame(2, std::numeric_limits<int>::min(), 0, 0.0f).mix));
}

void TimelineTest::phaseWrapsIntoTheHalfOpenUnitRange_data()
{
    QTest::addColumn<float>("phase");
    QTest::addColumn<float>("dt");
    QTest::addColumn<float>("expected");
    // The phase advances by dt / 0.44 and is brought back by whole units: 0.95 + 0.1136 = 1.0636
    // becomes 0.0636.
    QTest::newRow("a 50 ms frame across the wrap") << 0.95f << 0.05f << 0.95f + 0.05f / 0.44f - 1.0f;
    QTest::newRow("within the range") << 0.25f << 0.01f << 0.25f + 0.01f / 0.44f;
    // The range is (0, 1]: exactly 1 is kept, not wrapped to 0.
    QTest::newRow("exactly 1 stays 1") << 1.0f << 0.0f << 1.0f;
    QTest::newRow("the waiting phase, first running frame") << 1.1f << 0.01f << 1.1f + 0.01f / 0.44f - 1.0f;
    // 0.5 + 2.2727 = 2.7727, so two whole units come off, giving 0.7727.
    QTest::newRow("a whole second") << 0.5f << 1.0f << 0.5f + 1.0f / 0.44f - 2.0f;
    // 0.5 + 0.22 / 0.44 lands on exactly 1, which must stay 1.
    QTest::newRow("a frame landing on a whole pulse") << 0.5f << 0.22f << 1.0f;
}

void TimelineTest::phaseWrapsIntoTheHalfOpenUnitRange()
{
    QFETCH(float, phase);
    QFETCH(float, dt);
    QFETCH(float, expected);
    const float advanced = AdvancePhase(phase, dt);
    QVERIFY(advanced > 0.0f && advanced <= 1.0f);
    QVERIFY2(std::abs(advanced - expected) < 1e-6f, qPrintable(QString::number(double(advanced), 'g', 9)));
}

void TimelineTest::phaseSurvivesAStallOfHours()
{
    // Ten hours without a frame: the phase must come back into range, not loop for ever.
    const float advanced = AdvancePhase(0.5f, 36000.0f);
    QVERIFY(advanced > 0.0f && advanced <= 1.0f);
}

void TimelineTest::pulseScaleRunsFrom1_42To1_75()
{
    // The three points fit a scale of 1.75 - 0.3 * phase: 1.75 at 0, 1.45 at 1, and 1.42 at the
    // waiting phase, which lies past 1.
    QVERIFY(std::abs(PulseScale(1.0f) - 1.45f) < 1e-6f);
    QVERIFY(std::abs(PulseScale(0.0f) - 1.75f) < 1e-6f);
    QVERIFY(std::abs(PulseScale(waitingPhase) - 1.42f) < 1e-6f);
}

void TimelineTest::statisticsLine_data()
{
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<int>("frames");
    QTest::addColumn<QString>("line");
    // 12000 frames in 150.123 s is 79.9 fps, written as 79, so fps is truncated.
    QTest::newRow("a whole show") << qint64(150123) << 12000 << "time elapsed: 150, fps: 79\n";
    QTest::newRow("closed right after the start") << qint64(0) << 7 << "time elapsed: 0, fps: 7000\n";
    QTest::newRow("one ms short of a second") << qint64(998) << 100 << "time elapsed: 0, fps: 100\n";
    // 3000000 * 1000 overflows 32 bits, so the fps product must be computed wider.
    QTest::newRow("frames beyond 32-bit products")
        << qint64(999999) << 3000000 << "time elapsed: 1000, fps: 3000\n";
}

void TimelineTest::statisticsLine()
{
    QFETCH(qint64, elapsedMs);
    QFETCH(int, frames);
    QFETCH(QString, line);
    QCOMPARE(QString::fromStdString(StatisticsLine(elapsedMs, frames)), line);
}

// Without an application object, none of these functions may need an event loop.
QTEST_APPLESS_MAIN(TimelineTest)
#include "tst_timeline.moc"
