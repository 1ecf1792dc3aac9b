/*
 * Builds a Kaiser low-pass prototype with its taps normalised to unity DC gain, and runs it as a
 * liquid-dsp real decimator. A BlockAligner of factor samples feeds it whole blocks, and each
 * block yields one output.
 */
#include "signal/receiver/decimatinglowpass.h"

#include "signal/dsp.h"

#include <stdexcept>
#include <vector>

DecimatingLowPass::DecimatingLowPass(double rate, double passHz, double stopHz, float stopbandDb,
                                     unsigned int factor)
    : filter(nullptr)
    , blocks(factor)
{
    // The tap count follows from the transition width stopHz - passHz as a share of the rate.
    const unsigned int taps = dsp::KaiserTaps((stopHz - passHz) / rate, stopbandDb);
    std::vector<float> h(taps);
    // The cutoff sits midway between pass and stop, as a fraction of the rate: 15 and 19 kHz at
    // 240 kHz give 17/240.
    liquid_firdes_kaiser(taps, static_cast<float>((passHz + stopHz) / 2 / rate), stopbandDb, 0.0f, h.data());
    // Dividing each tap by the sum makes the taps add to 1, so a constant input comes out at the
    // same level.
    float sum = 0.0f;
    for (float tap : h)
        sum += tap;
    for (float& tap : h)
        tap /= sum;
    filter = firdecim_rrrf_create(factor, h.data(), taps);
    if (!filter)
        throw std::runtime_error("cannot make a decimating low-pass");
}

DecimatingLowPass::~DecimatingLowPass()
{
    firdecim_rrrf_destroy(filter);
}

int DecimatingLowPass::MostOutputs(int count) const
{
    return static_cast<int>(blocks.MostBlocks(count));
}

int DecimatingLowPass::Process(const float* samples, int count, float* filtered)
{
    float* out = filtered;
    blocks.Feed(samples, count, [&](const float* first, unsigned int n) {
        // liquid-dsp takes its input as writable but only reads it.
        firdecim_rrrf_execute_block(filter, const_cast<float*>(first), n, out);
        out += n;
    });
    return static_cast<int>(out - filtered);
}
