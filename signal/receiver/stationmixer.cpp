/*
 * Shifts complex samples down in frequency with a liquid-dsp oscillator whose step SetOffset sets
 * from hertz and the sample rate.
 */
#include "signal/receiver/stationmixer.h"

#include "signal/dsp.h"

#include <stdexcept>

StationMixer::StationMixer(double sampleRate)
    : sampleRate(sampleRate)
    , oscillator(nco_crcf_create(LIQUID_NCO))
{
    if (!oscillator)
        throw std::runtime_error("cannot make the station's mixer");
}

StationMixer::~StationMixer()
{
    nco_crcf_destroy(oscillator);
}

void StationMixer::SetOffset(double hz)
{
    // Hertz to radians per sample: 256 kHz at 1.024 MHz is 2π × 0.25 ≈ 1.571 rad.
    nco_crcf_set_frequency(oscillator, static_cast<float>(2 * dsp::pi<double> * hz / sampleRate));
}

// The oscillator's phase carries over between calls, so successive blocks are mixed without a
// jump.
void StationMixer::Process(const std::complex<float>* samples, int count, std::complex<float>* mixed)
{
    // liquid-dsp takes its input as writable but only reads it.
    nco_crcf_mix_block_down(oscillator, const_cast<std::complex<float>*>(samples), mixed,
                            static_cast<unsigned int>(count));
}
