#ifndef CHANNELRESAMPLER_H
#define CHANNELRESAMPLER_H

#include "signal/receiver/blockaligner.h"

#include <complex>

#include <liquid/liquid.h>

// Brings the samples to the demodulation rate, and its filter is the channel
// filter: flat to passHz, stopped from stopHz. The ratio is rational,
// interpolation over decimation: exact, so that the audio keeps its pitch
// and its timing has no jitter. Where the rates have no such ratio with few
// phases, the nearest one that has, off by a few parts per million at most.
class ChannelResampler
{
public:
    // Throws std::runtime_error when liquid-dsp cannot make the resampler.
    ChannelResampler(double inputRate, double outputRate, double passHz, double stopHz, float stopbandDb);
    ~ChannelResampler();
    ChannelResampler(const ChannelResampler&) = delete;
    ChannelResampler& operator=(const ChannelResampler&) = delete;

    int MostOutputs(int count) const;

    // Returns how many samples it wrote to channel.
    int Process(const std::complex<float>* samples, int count, std::complex<float>* channel);

private:
    unsigned int interpolation;
    unsigned int decimation;
    rresamp_crcf resampler;
    BlockAligner<std::complex<float>> blocks;
};

#endif
