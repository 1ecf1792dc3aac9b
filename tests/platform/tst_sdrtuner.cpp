/*
 * Tests the SDR tuner through QRadioTuner, with a cu8 recording file taking the place of the
 * receiver. initTestCase points the IQ recording variable at a file in a temporary folder and
 * installs the SDR tuner, and each test rewrites that file before it starts a tuner. strength
 * reads the last of several strength reports for stations synthesised at known signal-to-noise
 * ratios. unpluggedMidStream empties the file while the tuner runs. deemphasisChoice checks the
 * time constant picked by variable or territory, and scan runs the band scan directly on the
 * recording.
 */
#include "signal/onairstations.h"
#include "signal/receiver/bandscan.h"
#include "signal/receiver/iqrecording.h"
#include "platform/tuner/sdr/deemphasischoice.h"
#include "platform/tuner/sdr/sdrchoice.h"
#include "platform/tuner/sdr/sdrtuner.h"
#include "platform/tuner/sdr/sdrtunercontrol.h"
#include "platform/tuner/standin/standintuner.h"
#include "support/fmrecording.h"

#include <QRadioTuner>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The SDR tuner through Qt's radio interface, fed with synthesised
// recordings: its strength reports, its de-emphasis by region, and a device
// that fails under it.
Q_DECLARE_METATYPE(QVector<fmrecording::Station>)

class SdrTunerTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void deemphasisChoice_data();
    void deemphasisChoice();
    void strength_data();
    void strength();
    void unpluggedMidStream();
    void scan_data();
    void scan();

private:
    void WriteRecording(const QByteArray& bytes);

    QTemporaryDir folder;
    QString path;
};

namespace {

using fmrecording::centreHz;
using fmrecording::outsideHz;
using fmrecording::stationHz;
using fmrecording::StickStation;
const double sampleRate = fmrecording::stickRate;
// 256 kHz below the recording's centre, where the single-station recordings put nothing.
const int emptyChannelHz = centreHz - 256000;
// The strength is judged on a later report, not the first one after tuning.
const int reportsToWait = 5;

}

void SdrTunerTest::initTestCase()
{
    QVERIFY(folder.isValid());
    path = folder.filePath(QStringLiteral("band.cu8"));
    // The value is "path,centre,rate", so the SDR tuner reads this file as its receiver.
    qputenv(IqRecording::variable,
            QStringLiteral("%1,%2,%3").arg(path).arg(centreHz).arg(sampleRate).toUtf8());
    // The frequencies asked for, exactly.
    qputenv("RADIOSHOW_STATIONS", "list");
    // Static, so it lives until the program exits, beyond this function.
    static SdrChoice choice;
    QVERIFY(InstallSdrTuner(choice));
    InstallStandInTuner();
}

void SdrTunerTest::WriteRecording(const QByteArray& bytes)
{
    // Truncating means each test or row replaces the previous recording entirely.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// The variable, when it holds 50 or 75, else the territory.
void SdrTunerTest::deemphasisChoice_data()
{
    QTest::addColumn<QString>("territory");
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<double>("microseconds");
    QTest::newRow("United States") << "US" << QByteArray() << 75.0;
    QTest::newRow("Brazil") << "BR" << QByteArray() << 75.0;
    QTest::newRow("Jamaica") << "jm" << QByteArray() << 75.0;
    QTest::newRow("South Korea") << "KR" << QByteArray() << 75.0;
    QTest::newRow("Germany") << "DE" << QByteArray() << 50.0;
    QTest::newRow("Japan") << "JP" << QByteArray() << 50.0;
    QTest::newRow("no territory") << "" << QByteArray() << 50.0;
    QTest::newRow("told 75") << "" << QByteArray("75") << 75.0;
    QTest::newRow("told 50") << "" << QByteArray("50") << 50.0;
}

void SdrTunerTest::deemphasisChoice()
{
    QFETCH(QString, territory);
    QFETCH(QByteArray, variable);
    QFETCH(double, microseconds);
    // Rows without a variable test the territory table directly. The result is in seconds, so
    // multiplying by 1e6 gives microseconds.
    if (variable.isEmpty()) {
        QCOMPARE(deemphasischoice::ForTerritory(territory) * 1e6, microseconds);
    } else {
        // Set only around Choose and unset right after, so no later row inherits it.
        qputenv(deemphasischoice::variable, variable);
        const double chosen = deemphasischoice::Choose();
        qunsetenv(deemphasischoice::variable);
        QCOMPARE(chosen * 1e6, microseconds);
    }
}

void SdrTunerTest::strength_data()
{
    QTest::addColumn<QByteArray>("recording");
    QTest::addColumn<int>("tunedHz");
    QTest::addColumn<int>("lowest");
    QTest::addColumn<int>("highest");

    // 2.5 per dB: the rows' ranges are disjoint and rise with the SNR.
    QTest::newRow("0 dB") << StickStation(0) << stationHz << 0 << 12;
    // Each range brackets 2.5 × SNR: for 10 dB, 25 lies within 15 to 35; 40 dB sits at the top,
    // 100.
    QTest::newRow("10 dB") << StickStation(10) << stationHz << 15 << 35;
    QTest::newRow("20 dB") << StickStation(20) << stationHz << 40 << 60;
    QTest::newRow("30 dB") << StickStation(30) << stationHz << 65 << 85;
    QTest::newRow("40 dB") << StickStation(40) << stationHz << 88 << 100;
    // Stations as strong 200 kHz away on both sides are not noise.
    QTest::newRow("30 dB between equal neighbours")
        << fmrecording::Synthesise(sampleRate, 1,
                                   {{stationHz - centreHz, 30},
                                    {stationHz - centreHz - 200000, 30},
                                    {stationHz - centreHz + 200000, 30}},
                                   15)
        << stationHz << 70 << 80;
    QTest::newRow("empty channel") << StickStation(40) << emptyChannelHz << 0 << 10;
    // Frequencies outside the recording, and recordings with no complete sample, expect exactly 0.
    QTest::newRow("outside the recording") << StickStation(40) << outsideHz << 0 << 0;
    QTest::newRow("empty recording") << QByteArray() << stationHz << 0 << 0;
    QTest::newRow("half a sample") << QByteArray(1, '\x80') << stationHz << 0 << 0;
    // The stray byte at the end must not spoil an otherwise full-strength recording.
    QTest::newRow("odd length") << StickStation(40) + QByteArray(1, '\x80') << stationHz << 88 << 100;
}

void SdrTunerTest::strength()
{
    QFETCH(QByteArray, recording);
    QFETCH(int, tunedHz);
    QFETCH(int, lowest);
    QFETCH(int, highest);
    WriteRecording(recording);

    QRadioTuner tuner;
    QVERIFY(qobject_cast<SdrTunerControl*>(tuner.service()->requestControl(QRadioTunerControl_iid)));
    QSignalSpy reports(&tuner, &QRadioTuner::signalStrengthChanged);
    tuner.start();
    tuner.setFrequency(tunedHz);
    QTRY_VERIFY_WITH_TIMEOUT(reports.count() >= reportsToWait, 10000);
    // The first argument of the newest signal is the strength being reported.
    const int strength = reports.last().first().toInt();
    QVERIFY2(strength >= lowest && strength <= highest, qPrintable(QString::number(strength)));
    tuner.stop();
}

// The recording's reader fails under the receiver, as an unplugged stick
// would: the strength falls to 0 and the tuner still stops.
void SdrTunerTest::unpluggedMidStream()
{
    WriteRecording(StickStation(40));
    QRadioTuner tuner;
    QSignalSpy reports(&tuner, &QRadioTuner::signalStrengthChanged);
    tuner.start();
    tuner.setFrequency(stationHz);
    // Waits until the station is heard strongly, so the fall to 0 below is caused by the fault.
    QTRY_VERIFY_WITH_TIMEOUT(!reports.isEmpty() && reports.last().first().toInt() > 80, 10000);
    // Emptying the file while it is being read makes the reader fail.
    QVERIFY(QFile::resize(path, 0));
    QTRY_VERIFY_WITH_TIMEOUT(reports.last().first().toInt() == 0, 10000);
    const int reportsAfterFault = reports.count();
    // Reports keep coming after the fault and stay at 0.
    QTRY_VERIFY_WITH_TIMEOUT(reports.count() > reportsAfterFault, 10000);
    QCOMPARE(reports.last().first().toInt(), 0);
    tuner.stop();
    // Stopping must still work after the reader has failed.
    QCOMPARE(tuner.state(), QRadioTuner::StoppedState);
}

// The search of the band on a recording: its own span only, on the grid.
void SdrTunerTest::scan_data()
{
    using Stations = QVector<fmrecording::Station>;
    QTest::addColumn<Stations>("stations");
    QTest::addColumn<bool>("oddTenths");
    QTest::addColumn<QVector<int>>("found");
    QTest::newRow("two stations in the span")
        << Stations {{-200000, 30}, {300000, 20}} << false << QVector<int> {99800000, 100300000};
    QTest::newRow("odd tenths, 200 kHz apart")
        << Stations {{-100000, 25}, {100000, 25}} << true << QVector<int> {99900000, 100100000};
    // A 6 dB station is expected to go unreported, while 20 dB and 25 dB ones are found.
    QTest::newRow("under the threshold") << Stations {{-200000, 6}} << false << QVector<int> {};
    QTest::newRow("nothing on the air") << Stations {} << false << QVector<int> {};
}

void SdrTunerTest::scan()
{
    QFETCH(QVector<fmrecording::Station>, stations);
    QFETCH(bool, oddTenths);
    QFETCH(QVector<int>, found);
    WriteRecording(fmrecording::Synthesise(sampleRate, 1, stations, 7));
    // Built directly from the path, centre and rate, not through the environment variable.
    IqRecording recording({path.toStdString(), double(centreHz), sampleRate});
    // Never set, so the scan covers the whole recording.
    const std::atomic<bool> stop(false);
    const std::vector<BandScan::Station> heard
        = BandScan::Find(recording, OnAirStations::Grid(oddTenths), stop);
    QVector<int> heardHz;
    for (const BandScan::Station& station : heard)
        heardHz.append(station.hz);
    QCOMPARE(heardHz, found);
    // In the order of their frequencies, as the rows list them.
    for (int i = 0; i < found.size(); ++i)
        QVERIFY2(std::abs(heard[size_t(i)].snrDb - stations[i].snrDb) < 3,
                 qPrintable(QString::number(heard[size_t(i)].snrDb)));
}

QTEST_GUILESS_MAIN(SdrTunerTest)
#include "tst_sdrtuner.moc"
