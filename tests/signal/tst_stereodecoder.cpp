#include "signal/receiver/stereodecoder.h"

#include <QtTest>

#include <cmath>
#include <vector>

// The pilot loop on a multiplex made here: a pilot off nominal, with programme
// beside it, from different starting phases.
class StereoDecoderTest : public QObject
{
    Q_OBJECT
private slots:
    void locksOnPilot_data();
    void locksOnPilot();
};

void StereoDecoderTest::locksOnPilot_data()
{
    QTest::addColumn<double>("pilotHz");
    QTest::addColumn<double>("startPhase");
    for (double off : {-5.0, 5.0})
        for (double startPhase : {0.0, 2.0})
            QTest::addRow("%+.0f Hz, from %.0f rad", off, startPhase)
                << StereoDecoder::pilotHz + off << startPhase;
}

// A loop that loses the smallest frequency corrections parks a few hertz
// off the pilot with a standing phase error, which bleeds one channel into
// the other.
void StereoDecoderTest::locksOnPilot()
{
    QFETCH(double, pilotHz);
    QFETCH(double, startPhase);
    const double pi = 3.14159265358979323846;
    const double rate = 192000;
    StereoDecoder decoder(rate);
    std::vector<float> multiplex(size_t(rate) / 10);
    std::vector<float> difference(multiplex.size());
    long n = 0;
    for (int block = 0; block < 20; ++block) {
        for (float& x : multiplex) {
            const double t = n++ / rate;
            x = static_cast<float>(0.1 * std::sin(2 * pi * pilotHz * t + startPhase)
                                   + 0.45 * std::cos(2 * pi * 1000 * t));
        }
        decoder.Process(multiplex.data(), int(multiplex.size()), difference.data());
    }
    qInfo("loop at %.4f Hz, phase error %.5f rad", decoder.FrequencyHz(), decoder.PhaseError());
    QVERIFY(decoder.PilotFound());
    QVERIFY2(std::abs(decoder.FrequencyHz() - pilotHz) < 0.1,
             qPrintable(QString::number(decoder.FrequencyHz(), 'f', 4)));
    QVERIFY2(std::abs(decoder.PhaseError()) < 0.01, qPrintable(QString::number(decoder.PhaseError())));
}

QTEST_APPLESS_MAIN(StereoDecoderTest)
#include "tst_stereodecoder.moc"
