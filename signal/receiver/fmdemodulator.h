#ifndef FMDEMODULATOR_H
#define FMDEMODULATOR_H

#include <complex>

#include <liquid/liquid.h>

// The multiplex from the channel: the phase turned from one sample to the
// next, 1 at full deviation.
class FmDemodulator
{
public:
    // Throws std::runtime_error when liquid-dsp cannot make the demodulator.
    FmDemodulator(double deviationHz, double sampleRate);
    ~FmDemodulator();
    FmDemodulator(const FmDemodulator&) = delete;
    FmDemodulator& operator=(const FmDemodulator&) = delete;

    void Process(const std::complex<float>* channel, int count, float* multiplex);

private:
    freqdem demodulator;
};

#endif
