#include "signal/audioring.h"
#include "signal/receiver/fmreceivechain.h"
#include "signal/receiver/iqrecording.h"
#include "signal/receiver/sdrreceiver.h"
#include "support/fmrecording.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

// The receive thread and its chain fed with synthesised recordings: what
// reaches the ears, by rate, neighbours, stereo and de-emphasis.
class SdrReceiverTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void toneComesThrough();
    void reception_data();
    void reception();
    void chainRefusesWhatItCannotRun_data();
    void chainRefusesWhatItCannotRun();

private:
    void WriteRecording(const QByteArray& bytes);
    std::vector<float> Receive(const QByteArray& recording, double rate, double offsetHz,
                               double deemphasisSeconds, bool* stereo, int* strength);

    QTemporaryDir folder;
    QString path;
};

namespace {

using fmrecording::centreHz;
using fmrecording::outsideHz;
using fmrecording::stationHz;
using fmrecording::StickStation;
const double sampleRate = fmrecording::stickRate;

// The same looping recording, read from its sample start on.
QByteArray StartingAt(const QByteArray& recording, int start)
{
    return recording.mid(2 * start) + recording.left(2 * start);
}

// Fits tones of the frequencies hz to one channel of stereo audio at 48 kHz
// by least squares (exact over whole periods of each): their amplitudes,
// and the mean power of what is left.
double FitTones(const std::vector<float>& stereo, int channel, const QVector<double>& hz,
                QVector<double>* amplitudes)
{
    const double pi = 3.14159265358979323846;
    const size_t count = stereo.size() / 2 - stereo.size() / 2 % 48;
    std::vector<double> residual(count);
    double mean = 0;
    for (size_t n = 0; n < count; ++n)
        mean += stereo[2 * n + channel] / double(count);
    for (size_t n = 0; n < count; ++n)
        residual[n] = stereo[2 * n + channel] - mean;
    amplitudes->clear();
    for (double f : hz) {
        double inPhase = 0;
        double quadrature = 0;
        for (size_t n = 0; n < count; ++n) {
            inPhase += 2 * residual[n] * std::cos(2 * pi * f * n / 48000) / count;
            quadrature += 2 * residual[n] * std::sin(2 * pi * f * n / 48000) / count;
        }
        for (size_t n = 0; n < count; ++n)
            residual[n]
                -= inPhase * std::cos(2 * pi * f * n / 48000) + quadrature * std::sin(2 * pi * f * n / 48000);
        amplitudes->push_back(std::hypot(inPhase, quadrature));
    }
    double power = 0;
    for (double r : residual)
        power += r * r / count;
    return power;
}

// THD+N of the 1 kHz tone in one channel, in dB: everything but the tone
// against the tone.
double ThdPlusNoiseDb(const std::vector<float>& stereo, int channel, double* amplitude)
{
    QVector<double> amplitudes;
    const double rest = FitTones(stereo, channel, {fmrecording::toneHz}, &amplitudes);
    *amplitude = amplitudes[0];
    return 10 * std::log10(rest / (*amplitude * *amplitude / 2));
}

}

void SdrReceiverTest::initTestCase()
{
    QVERIFY(folder.isValid());
    path = folder.filePath(QStringLiteral("band.cu8"));
}

void SdrReceiverTest::WriteRecording(const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

void SdrReceiverTest::toneComesThrough()
{
    WriteRecording(StickStation(40));
    AudioRing ring(1 << 16);
    {
        const IqRecording::Setting setting {path.toStdString(), double(centreHz), sampleRate};
        SdrReceiver receiver([&](std::string*) { return std::make_unique<IqRecording>(setting); }, ring,
                             stationHz, FmReceiveChain::europeanDeemphasisSeconds);
        const int settled = 9600;
        const int analysed = 24000;
        QTRY_VERIFY_WITH_TIMEOUT(ring.Held() >= settled + analysed, 10000);
        std::vector<float> stereo(2 * (settled + analysed));
        ring.Render(stereo.data(), settled + analysed);
        stereo.erase(stereo.begin(), stereo.begin() + 2 * settled);
        double amplitude = 0;
        const double thdPlusNoise = ThdPlusNoiseDb(stereo, 0, &amplitude);
        qInfo("1 kHz at 75 kHz deviation, 40 dB SNR: amplitude %.3f, THD+N %.1f dB", amplitude, thdPlusNoise);
        // Full deviation gives full scale; 50 us de-emphasis takes 0.4 dB at 1 kHz.
        QVERIFY2(amplitude > 0.85 && amplitude < 1.0, qPrintable(QString::number(amplitude)));
        QVERIFY2(thdPlusNoise < -60, qPrintable(QString::number(thdPlusNoise)));

        // Outside the recording's band the receiver falls silent.
        receiver.Tune(outsideHz);
        QTest::qWait(300);
        std::vector<float> drained(2 * ring.Held());
        ring.Render(drained.data(), ring.Held());
        QTest::qWait(300);
        QCOMPARE(ring.Held(), 0);
    }
}

// Plays a recording at rate through the receive thread, tuned offsetHz off
// its centre, and returns half a second of the stereo audio after 0.9 s
// (time for the loop to lock and the stereo blend to open), with whether
// the receiver then reports stereo and its strength.
std::vector<float> SdrReceiverTest::Receive(const QByteArray& recording, double rate, double offsetHz,
                                            double deemphasisSeconds, bool* stereo, int* strength)
{
    const int settled = 43200;
    const int analysed = 24000;
    WriteRecording(recording);
    const IqRecording::Setting setting {path.toStdString(), double(centreHz), rate};
    AudioRing ring(1 << 17);
    SdrReceiver receiver([&](std::string*) { return std::make_unique<IqRecording>(setting); }, ring,
                         int(centreHz + offsetHz), deemphasisSeconds);
    std::vector<float> audio(2 * (settled + analysed));
    if (!QTest::qWaitFor([&] { return ring.Held() >= settled + analysed; }, 10000))
        return {};
    ring.Render(audio.data(), settled + analysed);
    audio.erase(audio.begin(), audio.begin() + 2 * settled);
    *stereo = receiver.IsStereo();
    *strength = receiver.Strength();
    return audio;
}

// What reaches the ears, by rate, neighbours, stereo and de-emphasis: each
// row's tones at their levels (within the row's tolerance), THD+N of the
// 1 kHz tone in the left channel below the row's bound, the right channel at
// its level, and the stereo indication.
void SdrReceiverTest::reception_data()
{
    using fmrecording::Station;
    QTest::addColumn<QByteArray>("recording");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("deemphasis");
    QTest::addColumn<QVector<double>>("hz");
    QTest::addColumn<double>("level");
    QTest::addColumn<double>("toleranceDb");
    QTest::addColumn<double>("rightLevel");
    QTest::addColumn<double>("highestThdPlusNoise");
    QTest::addColumn<bool>("stereo");
    QTest::addColumn<int>("lowestStrength");

    const double europe = FmReceiveChain::europeanDeemphasisSeconds;
    const double america = FmReceiveChain::americanDeemphasisSeconds;
    // 1 kHz at full deviation after 50 us de-emphasis.
    const double full = 1 / std::hypot(1.0, 2 * 3.14159265358979 * 1000 * europe);
    const QVector<double> tone {fmrecording::toneHz};
    // A neighbour 200 kHz away and 20 dB stronger: not heard at all.
    for (double rate : {1024000.0, 2048000.0, 2400000.0}) {
        for (double side : {-1.0, 1.0}) {
            const QByteArray bytes = fmrecording::Synthesise(
                rate, 1, {Station {rate / 4, 40}, Station {rate / 4 + side * 200000, 60}}, 15);
            QTest::addRow("%+.0f kHz neighbour at %.3f Msps", side * 200, rate / 1e6)
                << bytes << rate << europe << tone << full << 0.5 << full << -60.0 << false << 80;
        }
    }
    QTest::newRow("alone at 250 ksps")
        << fmrecording::Synthesise(250000, 1, {Station {0, 40}}, 15) << 250000.0 << europe << tone << full
        << 0.5 << full << -60.0 << false << 80;
    // Left only, beside a neighbour 20 dB stronger: the right channel silent
    // by 45 dB wherever in the recording reception starts, which is where
    // the pilot loop starts from.
    for (double rate : {1024000.0, 2048000.0, 2400000.0}) {
        const QByteArray bytes = fmrecording::Synthesise(
            rate, 1, {Station {rate / 4, 40, fmrecording::StereoTone(1, 0)}, Station {rate / 4 + 200000, 60}},
            15);
        for (double start : {0.0, 0.137, 0.391, 0.713})
            QTest::addRow("left only, stereo at %.3f Msps from %.3f s", rate / 1e6, start)
                << StartingAt(bytes, int(start * rate)) << rate << europe << tone << 0.9 * full << 0.5
                << 0.9 * full / std::pow(10, 45 / 20.0) << -40.0 << true << 80;
    }
    // Too weak for stereo without hiss: mono, the tone in both channels.
    QTest::newRow("left only, stereo at 12 dB")
        << fmrecording::Synthesise(sampleRate, 1,
                                   {Station {sampleRate / 4, 12, fmrecording::StereoTone(1, 0)}}, 15)
        << sampleRate << europe << tone << 0.45 * full << 0.5 << 0.45 * full << -20.0 << false << 20;
    // Pre-emphasised tones come out flat with the matching de-emphasis.
    const QVector<double> sweep {50, 1000, 5000, 10000, 15000};
    for (double seconds : {europe, america})
        QTest::addRow("de-emphasis %.0f us", seconds * 1e6)
            << fmrecording::Synthesise(
                   sampleRate, 1,
                   {Station {sampleRate / 4, 40, fmrecording::PreemphasisedTones(sweep, 0.05, seconds)}}, 15)
            << sampleRate << seconds << sweep << 0.05 << 0.2 << 0.05 << 0.0 << false << 80;
}

void SdrReceiverTest::reception()
{
    QFETCH(QByteArray, recording);
    QFETCH(double, rate);
    QFETCH(double, deemphasis);
    QFETCH(QVector<double>, hz);
    QFETCH(double, level);
    QFETCH(double, toleranceDb);
    QFETCH(double, rightLevel);
    QFETCH(double, highestThdPlusNoise);
    QFETCH(bool, stereo);
    QFETCH(int, lowestStrength);

    bool stereoReported = false;
    int strength = 0;
    const double offsetHz = rate > 1e6 ? rate / 4 : 0;
    const std::vector<float> audio
        = Receive(recording, rate, offsetHz, deemphasis, &stereoReported, &strength);
    QVERIFY(!audio.empty());
    QVector<double> left;
    QVector<double> right;
    const double leftRest = FitTones(audio, 0, hz, &left);
    FitTones(audio, 1, hz, &right);
    for (int i = 0; i < hz.size(); ++i) {
        qInfo("%.0f Hz: left %.2f dB, right %.2f dB", hz[i], 20 * std::log10(left[i] / level),
              20 * std::log10(right[i] / rightLevel));
        QVERIFY2(std::abs(20 * std::log10(left[i] / level)) < toleranceDb,
                 qPrintable(QString::number(left[i])));
        if (rightLevel == level)
            QVERIFY2(std::abs(20 * std::log10(right[i] / level)) < toleranceDb,
                     qPrintable(QString::number(right[i])));
        else
            QVERIFY2(right[i] < rightLevel, qPrintable(QString::number(right[i])));
    }
    if (hz.size() == 1) {
        const double thdPlusNoise = 10 * std::log10(leftRest / (left[0] * left[0] / 2));
        qInfo("THD+N %.1f dB, strength %d", thdPlusNoise, strength);
        QVERIFY2(thdPlusNoise < highestThdPlusNoise, qPrintable(QString::number(thdPlusNoise)));
    }
    QCOMPARE(stereoReported, stereo);
    // A 40 dB station reads near the top at every rate, neighbours or not.
    QVERIFY2(strength >= lowestStrength, qPrintable(QString::number(strength)));
}

// Rates no device delivers would give the channel resampler no ratio to
// work with; a de-emphasis that is not positive, no filter.
void SdrReceiverTest::chainRefusesWhatItCannotRun_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("deemphasis");
    const double europe = FmReceiveChain::europeanDeemphasisSeconds;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("no rate") << 0.0 << europe;
    QTest::newRow("rate not a number") << nan << europe;
    QTest::newRow("below the lowest rate") << 199e3 << europe;
    QTest::newRow("above the highest rate") << 20.1e6 << europe;
    QTest::newRow("no de-emphasis") << 1.024e6 << 0.0;
    QTest::newRow("de-emphasis not a number") << 1.024e6 << nan;
}

void SdrReceiverTest::chainRefusesWhatItCannotRun()
{
    QFETCH(double, rate);
    QFETCH(double, deemphasis);
    QVERIFY_EXCEPTION_THROWN(FmReceiveChain(rate, deemphasis), std::runtime_error);
}

QTEST_GUILESS_MAIN(SdrReceiverTest)
#include "tst_sdrreceiver.moc"
