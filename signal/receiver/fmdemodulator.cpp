/*
 * Wraps liquid-dsp's freqdem. The sample-to-sample phase change of each complex sample becomes one
 * real multiplex sample, and the demodulator's state carries across calls.
 */
#include "signal/receiver/fmdemodulator.h"

#include <stdexcept>

FmDemodulator::FmDemodulator(double deviationHz, double sampleRate)
    : demodulator(freqdem_create(static_cast<float>(deviationHz / sampleRate)))
{
    if (!demodulator)
        throw std::runtime_error("cannot make the FM demodulator");
}

FmDemodulator::~FmDemodulator()
{
    freqdem_destroy(demodulator);
}

void FmDemodulator::Process(const std::complex<float>* channel, int count, float* multiplex)
{
    // liquid-dsp takes its input as writable but only reads it.
    freqdem_demodulate_block(demodulator, const_cast<std::complex<float>*>(channel),
                             static_cast<unsigned int>(count), multiplex);
}
