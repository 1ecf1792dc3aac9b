#ifndef DSP_H
#define DSP_H

#include <cmath>

// The few numbers and formulas every part of the signal code shares. Each
// comes in the precision its caller computes in, float or double, so that a
// result is the same to the last bit wherever it is taken from here.
namespace dsp {

template <typename T> constexpr T pi = T(3.14159265358979323846L);

// What a one-pole smoother keeps of its distance to its target each sample
// when that distance falls to 1/e over the given number of samples.
template <typename T> T OnePoleDecay(T samples)
{
    return std::exp(T(-1) / samples);
}

// The share of that distance it closes each sample.
template <typename T> T OnePoleStep(T samples)
{
    return T(1) - OnePoleDecay(samples);
}

// The same smoother described by its corner frequency instead: a low-pass
// that is 3 dB down at cornerHz.
template <typename T> T OnePoleStepAtCorner(T cornerHz, T sampleRate)
{
    return T(1) - std::exp(T(-2) * pi<T> * cornerHz / sampleRate);
}

// The number of taps for a Kaiser low-pass whose transition band is
// transitionShare of the sample rate wide (Kaiser's estimate), made odd.
inline unsigned int KaiserTaps(double transitionShare, float stopbandDb)
{
    const unsigned int taps
        = static_cast<unsigned int>(std::ceil((stopbandDb - 7.95) / (14.36 * transitionShare)));
    return taps | 1u;
}

}

#endif
