/*
 * Checks OnAirStations against Radio's own sequence. Grid lists FM channel frequencies in Hz.
 * StationFor maps the frequency the radio asks for onto one of the stations given to SetFound;
 * before SetFound, or with an empty list, it returns the asked frequency unchanged. Found reports
 * how many stations were set, or -1 before any.
 */
#include "audio/radio.h"
#include "signal/onairstations.h"

#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

// The stations heard as the show steps round its list, for bands that hold
// other stations than the list's.
class OnAirStationsTest : public QObject
{
    Q_OBJECT
private slots:
    void grid_data();
    void grid();
    void showSteps_data();
    void showSteps();
};

void OnAirStationsTest::grid_data()
{
    QTest::addColumn<bool>("oddTenths");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("spacingHz");
    // 87.5 to 108 MHz every 100 kHz: 205 steps plus one gives 206 channels; the odd tenths run
    // 87.7 to 107.9 every 200 kHz, giving 102.
    QTest::newRow("every 100 kHz") << false << 206 << 100000;
    QTest::newRow("the odd tenths") << true << 102 << 200000;
}

void OnAirStationsTest::grid()
{
    QFETCH(bool, oddTenths);
    QFETCH(int, channels);
    QFETCH(int, spacingHz);
    const std::vector<int> grid = OnAirStations::Grid(oddTenths);
    QCOMPARE(int(grid.size()), channels);
    QCOMPARE(grid.front(), oddTenths ? 87700000 : 87500000);
    QCOMPARE(grid.back(), oddTenths ? 107900000 : 108000000);
    // Every neighbouring pair must be evenly spaced.
    for (std::size_t i = 1; i < grid.size(); ++i)
        QCOMPARE(grid[i] - grid[i - 1], spacingHz);
}

void OnAirStationsTest::showSteps_data()
{
    // Stations in units of 100 kHz, as the show's list has them.
    QTest::addColumn<QVector<int>>("found");
    // Whether consecutive steps must differ, and how many of the first
    // steps must all play different stations.
    QTest::addColumn<bool>("differ");
    QTest::addColumn<int>("distinct");
    QTest::newRow("eight, none on the list")
        << QVector<int> {876, 963, 1014, 1026, 1038, 1050, 1065, 1077} << true << 8;
    QVector<int> many;
    // 24 stations 800 kHz apart, from 87.6 up to 106.0 MHz.
    for (int tenths = 876; many.size() < 24; tenths += 8)
        many << tenths;
    // Only 20 of these must be distinct, because step 20 repeats step 0.
    QTest::newRow("more than the list, none on it") << many << true << 20;
    // Consecutive steps may map to the same station here.
    QTest::newRow("some on the list") << QVector<int> {886, 905, 933, 973, 1000, 1040} << false << 0;
    QTest::newRow("on the odd tenths")
        << QVector<int> {881, 903, 919, 955, 981, 1035, 1059, 1077} << true << 0;
    QTest::newRow("one") << QVector<int> {950} << false << 1;
    // With no stations, every step passes the asked frequency through, and distinct 0 makes the
    // set check trivial.
    QTest::newRow("none") << QVector<int>() << false << 0;
}

// The show's 25 steps: from the list's second station round to its sixth.
void OnAirStationsTest::showSteps()
{
    QFETCH(QVector<int>, found);
    QFETCH(bool, differ);
    QFETCH(int, distinct);
    std::vector<int> foundHz;
    for (const int tenths : found)
        foundHz.push_back(tenths * 100000);
    OnAirStations stations;
    // Before SetFound, Found is -1 and StationFor returns the asked frequency unchanged.
    QCOMPARE(stations.Found(), -1);
    QCOMPARE(stations.StationFor(102800000), 102800000);
    stations.SetFound(foundHz);
    QCOMPARE(stations.Found(), found.size());
    Radio radio;
    std::vector<int> heard;
    for (int step = 0; step < 25; ++step) {
        radio.Shuffle();
        const int asked = radio.Frequency();
        const int station = stations.StationFor(asked);
        heard.push_back(station);
        const bool carried = std::count(foundHz.begin(), foundHz.end(), asked);
        if (foundHz.empty() || carried)
            QCOMPARE(station, asked);
        else
            QVERIFY2(std::count(foundHz.begin(), foundHz.end(), station),
                     qPrintable(QString::number(station)));
        // On the first step an unlisted frequency maps to the nearest found station; min_element
        // keeps the first of two equally near.
        if (step == 0 && !foundHz.empty() && !carried) {
            const auto nearer = [asked](int a, int b) { return std::abs(a - asked) < std::abs(b - asked); };
            QCOMPARE(station, *std::min_element(foundHz.begin(), foundHz.end(), nearer));
        }
        if (differ && step > 0)
            QVERIFY2(station != heard[step - 1], qPrintable(QStringLiteral("step %1").arg(step)));
        // The radio repeats every 20 steps, so the station it maps to must repeat too.
        if (step >= 20)
            QCOMPARE(station, heard[step - 20]);
    }
    // The first distinct steps must all map to different stations.
    QCOMPARE(int(std::set<int>(heard.begin(), heard.begin() + distinct).size()), distinct);
}

QTEST_GUILESS_MAIN(OnAirStationsTest)
#include "tst_onairstations.moc"
