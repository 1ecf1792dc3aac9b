/*
 * Cuts the complex sample rate by a whole factor with a liquid-dsp Kaiser decimator. A
 * BlockAligner sized to the factor holds back partial blocks, so each execute call gets whole
 * blocks of factor inputs and writes one output for each.
 */
#include "signal/receiver/channeldecimator.h"

#include "signal/dsp.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

// Truncating the ratio keeps the output at or above lowestOutputRate: 2.4e6 / 350e3 is 6.86,
// giving factor 6 and 400 kHz out.
ChannelDecimator::ChannelDecimator(double inputRate, double lowestOutputRate, double keptHz, float stopbandDb)
    : factor(std::max(1u, static_cast<unsigned int>(inputRate / lowestOutputRate)))
    , outputRate(inputRate / factor)
    , filter(nullptr)
    , blocks(factor)
{
    if (factor == 1)
        return;
    // The transition band runs from keptHz up to outputRate - keptHz, where the first alias of
    // keptHz lands. Its width as a share of the input rate sets the tap count.
    const unsigned int taps = dsp::KaiserTaps((outputRate - 2 * keptHz) / inputRate, stopbandDb);
    std::vector<float> h(taps);
    liquid_firdes_kaiser(taps, 0.5f / factor, stopbandDb, 0.0f, h.data());
    filter = firdecim_crcf_create(factor, h.data(), taps);
    if (!filter)
        throw std::runtime_error("cannot make the channel's decimator");
}

ChannelDecimator::~ChannelDecimator()
{
    if (filter)
        firdecim_crcf_destroy(filter);
}

double ChannelDecimator::OutputRate() const
{
    return outputRate;
}

int ChannelDecimator::MostOutputs(int count) const
{
    return static_cast<int>(blocks.MostBlocks(count));
}

int ChannelDecimator::Process(const std::complex<float>* samples, int count, std::complex<float>* decimated)
{
    // At factor 1 no filter was made, and the samples are copied through unchanged.
    if (!filter) {
        std::copy(samples, samples + std::max(count, 0), decimated);
        return std::max(count, 0);
    }
    std::complex<float>* out = decimated;
    blocks.Feed(samples, count, [&](const std::complex<float>* first, unsigned int n) {
        // liquid-dsp takes its input as writable but only reads it.
        firdecim_crcf_execute_block(filter, const_cast<std::complex<float>*>(first), n, out);
        out += n;
    });
    return static_cast<int>(out - decimated);
}
