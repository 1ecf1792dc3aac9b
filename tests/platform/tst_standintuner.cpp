#include "platform/tuner/standin/standintuner.h"
#include "platform/tuner/standin/standintunercontrol.h"
#include "signal/broadcast/standinreception.h"

#include <QRadioTuner>
#include <QSignalSpy>
#include <QtTest>

#include <climits>
#include <set>

namespace {

// Twenty frequencies inside the FM band, each on the 100 kHz grid, tuned in this order by
// stationsDifferInStrength.
const int showStationsHz[20] = {
    91100000, 102800000, 93300000,  106200000, 96200000,  105500000, 98100000,
    92500000, 89000000,  104600000, 102300000, 88600000,  100000000, 94900000,
    87900000, 98900000,  103700000, 94000000,  101100000, 91900000,
};

// Waits (generously) for count reports and returns them.
QList<int> Strengths(QSignalSpy& spy, int count)
{
    // Stays empty if fewer than count reports arrive within 20 s, so the caller's size check fails
    // instead of reading past the spy.
    QList<int> strengths;
    if (!QTest::qWaitFor([&] { return spy.count() >= count; }, 20000))
        return strengths;
    // Only the first count reports are taken, even if the timer has already added more.
    for (int report = 0; report < count; ++report)
        strengths << spy.at(report).at(0).toInt();
    return strengths;
}

}

class StandInTunerTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void offersAnAvailableFmTuner();
    void tunesWithinTheFmBand_data();
    void tunesWithinTheFmBand();
    void boundsTheVolume_data();
    void boundsTheVolume();
    void strengthIsAPureFunctionWithinRange();
    void stationsDifferInStrength();
    void reportsFollowTheStrengthFunctionFromEachTuning();
    void sameFrequencySameReportsInSeparateTuners();
    void keepsReportingWhileActive();
    void reportsNothingWhileStopped();
    void callerPacedReportsOnlyWhenAsked();
};

void StandInTunerTest::initTestCase()
{
    qputenv("QT_MULTIMEDIA_PREFERRED_PLUGINS", "standintuner");
    InstallStandInTuner();
}

void StandInTunerTest::offersAnAvailableFmTuner()
{
    QRadioTuner tuner;
    QVERIFY(tuner.isAvailable());
    QCOMPARE(tuner.availability(), QMultimedia::Available);
    QVERIFY(tuner.isAntennaConnected());
    QVERIFY(tuner.isBandSupported(QRadioTuner::FM));
    QVERIFY(!tuner.isBandSupported(QRadioTuner::AM));
    QCOMPARE(tuner.frequencyRange(QRadioTuner::FM), qMakePair(87500000, 108000000));
    QCOMPARE(tuner.frequencyStep(QRadioTuner::FM), 100000);
    QCOMPARE(tuner.band(), QRadioTuner::FM);
    QCOMPARE(tuner.state(), QRadioTuner::StoppedState);

    // Asking for AM leaves the band at FM, sets OutOfRangeError and emits error exactly once.
    QSignalSpy errors(&tuner, QOverload<QRadioTuner::Error>::of(&QRadioTuner::error));
    tuner.setBand(QRadioTuner::AM);
    QCOMPARE(tuner.band(), QRadioTuner::FM);
    QCOMPARE(tuner.error(), QRadioTuner::OutOfRangeError);
    QCOMPARE(errors.count(), 1);

    // The search calls are accepted but do nothing: no search stays running and the frequency does
    // not move.
    const int tuned = tuner.frequency();
    tuner.searchForward();
    tuner.searchAllStations();
    tuner.cancelSearch();
    QVERIFY(!tuner.isSearching());
    QCOMPARE(tuner.frequency(), tuned);
}

void StandInTunerTest::tunesWithinTheFmBand_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("tuned");
    QTest::newRow("a station") << 102800000 << 102800000;
    QTest::newRow("lower band edge") << 87500000 << 87500000;
    QTest::newRow("upper band edge") << 108000000 << 108000000;
    // 102849999 lies below the midpoint 102850000 between grid points, so it rounds down to 102.8
    // MHz, while the midpoint itself rounds up to 102.9 MHz.
    QTest::newRow("just below half a step") << 102849999 << 102800000;
    QTest::newRow("half a step rounds up") << 102850000 << 102900000;
    QTest::newRow("below the band") << 87000000 << 87500000;
    QTest::newRow("above the band") << 120000000 << 108000000;
    // 108.04 MHz is above the band but within half a step of its top, so it lands on the upper
    // edge.
    QTest::newRow("just above the band") << 108040000 << 108000000;
    QTest::newRow("zero") << 0 << 87500000;
    QTest::newRow("negative") << -5 << 87500000;
    // The int extremes expect the band edges, so clamping and rounding must not wrap around.
    QTest::newRow("INT_MIN") << INT_MIN << 87500000;
    QTest::newRow("INT_MAX") << INT_MAX << 108000000;
}

void StandInTunerTest::tunesWithinTheFmBand()
{
    QFETCH(int, requested);
    QFETCH(int, tuned);
    QRadioTuner tuner;
    // No row ends at 95 MHz, so each row must emit frequencyChanged once; a result equal to the
    // current frequency would emit nothing.
    tuner.setFrequency(95000000);
    QSignalSpy changes(&tuner, &QRadioTuner::frequencyChanged);
    tuner.setFrequency(requested);
    QCOMPARE(tuner.frequency(), tuned);
    QCOMPARE(changes.count(), tuned == 95000000 ? 0 : 1);
}

void StandInTunerTest::boundsTheVolume_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("volume");
    // The volume is clamped to 0 through 100 inclusive.
    QTest::newRow("70") << 70 << 70;
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("100") << 100 << 100;
    QTest::newRow("-1") << -1 << 0;
    QTest::newRow("101") << 101 << 100;
    QTest::newRow("INT_MIN") << INT_MIN << 0;
    QTest::newRow("INT_MAX") << INT_MAX << 100;
}

void StandInTunerTest::boundsTheVolume()
{
    QFETCH(int, requested);
    QFETCH(int, volume);
    QRadioTuner tuner;
    tuner.setVolume(requested);
    QCOMPARE(tuner.volume(), volume);

    QSignalSpy mutes(&tuner, &QRadioTuner::mutedChanged);
    tuner.setMuted(true);
    // The second request changes nothing, so mutedChanged fires only once.
    tuner.setMuted(true);
    QVERIFY(tuner.isMuted());
    QCOMPARE(mutes.count(), 1);
}

void StandInTunerTest::strengthIsAPureFunctionWithinRange()
{
    // Out-of-band frequencies and report indices up to UINT_MAX must still give a strength within
    // 0 to 100.
    const QList<int> hostileHz = {INT_MIN, -1, 0, INT_MAX};
    const QList<quint32> reports = {0, 1, 2, 7, 1000, UINT_MAX};
    QList<int> frequencies = hostileHz;
    for (int hz = 87500000; hz <= 108000000; hz += 100000)
        frequencies << hz;
    for (int hz : frequencies) {
        for (quint32 report : reports) {
            const int strength = StandInReception::StrengthAt(hz, report);
            QVERIFY2(strength >= 0 && strength <= 100,
                     qPrintable(QStringLiteral("%1 Hz, report %2: %3").arg(hz).arg(report).arg(strength)));
            // The same arguments must give the same value again: the function keeps no state
            // between calls.
            QCOMPARE(StandInReception::StrengthAt(hz, report), strength);
        }
        // A real signal wanders a little from report to report.
        int lowest = 100, highest = 0;
        // Over 40 consecutive reports the spread must be 2 to 8; for example, a lowest of 61 and a
        // highest of 66 passes, while a constant 61 fails.
        for (quint32 report = 0; report < 40; ++report) {
            lowest = qMin(lowest, StandInReception::StrengthAt(hz, report));
            highest = qMax(highest, StandInReception::StrengthAt(hz, report));
        }
        QVERIFY2(highest - lowest >= 2 && highest - lowest <= 8,
                 qPrintable(QStringLiteral("%1 Hz: from %2 to %3").arg(hz).arg(lowest).arg(highest)));
    }
}

void StandInTunerTest::stationsDifferInStrength()
{
    // The report made on tuning in, through a real tuner, for each station of the show.
    QRadioTuner tuner;
    // The tuner is started first, so each setFrequency reports at once and reports.first() can be
    // read without waiting.
    tuner.start();
    QSignalSpy reports(&tuner, &QRadioTuner::signalStrengthChanged);
    std::set<int> levels;
    int weakest = 101;
    int strongest = -1;
    for (int hz : showStationsHz) {
        reports.clear();
        tuner.setFrequency(hz);
        QVERIFY(!reports.isEmpty());
        const int level = reports.first().at(0).toInt();
        levels.insert(level);
        weakest = qMin(weakest, level);
        strongest = qMax(strongest, level);
    }
    // At least five distinct levels across the twenty stations, with the weakest below 40 and the
    // strongest above 60.
    QVERIFY2(levels.size() >= 5, "the stations sound too much alike");
    QVERIFY2(weakest < 40 && strongest > 60,
             qPrintable(QStringLiteral("levels only from %1 to %2").arg(weakest).arg(strongest)));
}

void StandInTunerTest::reportsFollowTheStrengthFunctionFromEachTuning()
{
    QRadioTuner tuner;
    tuner.start();
    // 102.8 MHz comes back after 87.9 MHz to show that the index restarts at each tuning instead
    // of continuing from the first visit.
    for (int hz : {102800000, 87900000, 102800000}) {
        QSignalSpy reports(&tuner, &QRadioTuner::signalStrengthChanged);
        tuner.setFrequency(hz);
        // The first of the four is the report made on tuning; the others arrive later while the
        // tuner is active.
        const QList<int> strengths = Strengths(reports, 4);
        QCOMPARE(strengths.size(), 4);
        for (int report = 0; report < 4; ++report)
            QCOMPARE(strengths.at(report), StandInReception::StrengthAt(hz, std::uint32_t(report)));
        // signalStrength() holds the latest reported value.
        QCOMPARE(tuner.signalStrength(), reports.last().at(0).toInt());
    }
}

void StandInTunerTest::sameFrequencySameReportsInSeparateTuners()
{
    // Two tuners made one after the other, each tuned before start(), must give the same first
    // five reports: the sequence depends only on frequency and index.
    QList<int> runs[2];
    for (QList<int>& run : runs) {
        QRadioTuner tuner;
        tuner.setFrequency(98100000);
        QSignalSpy reports(&tuner, &QRadioTuner::signalStrengthChanged);
        tuner.start();
        run = Strengths(reports, 5);
        QCOMPARE(run.size(), 5);
    }
    QCOMPARE(runs[0], runs[1]);
}

void StandInTunerTest::keepsReportingWhileActive()
{
    QRadioTuner tuner;
    // Both spies exist before start(), so neither the state change nor the first report is missed.
    QSignalSpy states(&tuner, &QRadioTuner::stateChanged);
    QSignalSpy reports(&tuner, &QRadioTuner::signalStrengthChanged);
    tuner.start();
    QCOMPARE(tuner.state(), QRadioTuner::ActiveState);
    QCOMPARE(states.count(), 1);
    QCOMPARE(states.first().at(0).value<QRadioTuner::State>(), QRadioTuner::ActiveState);
    QTRY_VERIFY_WITH_TIMEOUT(reports.count() >= 8, 20000);
    for (const QList<QVariant>& report : reports) {
        const int strength = report.at(0).toInt();
        QVERIFY(strength >= 0 && strength <= 100);
    }
}

void StandInTunerTest::reportsNothingWhileStopped()
{
    QRadioTuner tuner;
    QSignalSpy reports(&tuner, &QRadioTuner::signalStrengthChanged);
    // Tuning while stopped produces no report, neither at once nor within 1.2 s.
    tuner.setFrequency(90000000);
    QVERIFY(!reports.wait(1200));

    tuner.start();
    QTRY_VERIFY_WITH_TIMEOUT(reports.count() >= 3, 20000);
    // Made after start(), this spy counts only the change caused by stop().
    QSignalSpy states(&tuner, &QRadioTuner::stateChanged);
    tuner.stop();
    QCOMPARE(tuner.state(), QRadioTuner::StoppedState);
    QCOMPARE(states.count(), 1);
    // Stopping resets the reported strength to 0.
    QCOMPARE(tuner.signalStrength(), 0);

    reports.clear();
    tuner.setFrequency(100000000);
    QVERIFY(!reports.wait(1500));
    QCOMPARE(reports.count(), 0);
}

// Paced by its caller, the control reports on starting, on each tuning and on
// each ReportNow() while active, and its own timer never adds a report.
void StandInTunerTest::callerPacedReportsOnlyWhenAsked()
{
    StandInTunerControl control(nullptr, StandInTunerControl::Pacing::Caller);
    QSignalSpy reports(&control, &QRadioTunerControl::signalStrengthChanged);
    // Before start(), ReportNow() emits nothing.
    control.ReportNow();
    QCOMPARE(reports.count(), 0);

    const int hz = 101100000;
    control.start();
    control.setFrequency(hz);
    // One report on start at the initial frequency, then one on tuning to hz.
    QCOMPARE(reports.count(), 2);
    // Waiting for more than two report intervals shows that in caller pacing the timer adds no
    // report.
    QVERIFY(!reports.wait(2 * StandInTunerControl::reportIntervalMs + 200));

    control.ReportNow();
    control.ReportNow();
    QCOMPARE(reports.count(), 4);
    // Reports 1 to 3 are StrengthAt(hz, 0..2): the index restarts at tuning and each ReportNow()
    // advances it by one, while report 0 belongs to start() at the earlier frequency.
    for (quint32 report = 0; report < 3; ++report)
        QCOMPARE(reports.at(int(report) + 1).at(0).toInt(), StandInReception::StrengthAt(hz, report));

    // Once the control is stopped, ReportNow() again emits nothing.
    control.stop();
    control.ReportNow();
    QCOMPARE(reports.count(), 4);
}

QTEST_GUILESS_MAIN(StandInTunerTest)
#include "tst_standintuner.moc"
