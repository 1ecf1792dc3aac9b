#ifndef STATIONMIXER_H
#define STATIONMIXER_H

#include <complex>

#include <liquid/liquid.h>

// Moves the station from its offset in the band the samples cover to zero.
class StationMixer
{
public:
    // Throws std::runtime_error when liquid-dsp cannot make the oscillator.
    explicit StationMixer(double sampleRate);
    ~StationMixer();
    StationMixer(const StationMixer&) = delete;
    StationMixer& operator=(const StationMixer&) = delete;

    void SetOffset(double hz);
    void Process(const std::complex<float>* samples, int count, std::complex<float>* mixed);

private:
    double sampleRate;
    nco_crcf oscillator;
};

#endif
