#ifndef CHANNELDECIMATOR_H
#define CHANNELDECIMATOR_H

#include "signal/receiver/blockaligner.h"

#include <complex>

#include <liquid/liquid.h>

// Brings the rate down by a whole factor before the channel is selected,
// keeping everything up to keptHz: its stop band starts where its own
// aliases would land on what it keeps, so that its transition band stays
// wide and its filter short. At rates too low for a factor of 2 it passes
// the samples through.
class ChannelDecimator
{
public:
    // The factor is as large as leaves at least lowestOutputRate. Throws
    // std::runtime_error when liquid-dsp cannot make the filter.
    ChannelDecimator(double inputRate, double lowestOutputRate, double keptHz, float stopbandDb);
    ~ChannelDecimator();
    ChannelDecimator(const ChannelDecimator&) = delete;
    ChannelDecimator& operator=(const ChannelDecimator&) = delete;

    double OutputRate() const;
    int MostOutputs(int count) const;

    // Returns how many samples it wrote to decimated.
    int Process(const std::complex<float>* samples, int count, std::complex<float>* decimated);

private:
    unsigned int factor;
    double outputRate;
    firdecim_crcf filter;
    BlockAligner<std::complex<float>> blocks;
};

#endif
