#ifndef DEEMPHASIS_H
#define DEEMPHASIS_H

#include <liquid/liquid.h>

// The analogue de-emphasis 1/(1 + j w tau) as a first-order filter: one pole
// and one zero, fitted so that between 50 Hz and 15 kHz it stays within
// 0.05 dB of the curve.
class Deemphasis
{
public:
    // Throws std::runtime_error for a time constant that is not positive or
    // when liquid-dsp cannot make the filter.
    Deemphasis(double seconds, double sampleRate);
    ~Deemphasis();
    Deemphasis(const Deemphasis&) = delete;
    Deemphasis& operator=(const Deemphasis&) = delete;

    // Filters count samples in place.
    void Process(float* samples, int count);

private:
    iirfilt_rrrf filter;
};

#endif
