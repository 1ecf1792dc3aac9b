/*
 * Resamples complex samples by a rational ratio with liquid-dsp's rresamp. Fraction turns the rate
 * ratio into interpolation over decimation, and the constructor designs one Kaiser prototype at
 * the upsampled rate. A BlockAligner of decimation samples gives rresamp whole blocks, and each
 * block yields interpolation outputs.
 */
#include "signal/receiver/channelresampler.h"

#include "signal/dsp.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

const unsigned int mostPhases = 256;
const unsigned int mostDecimation = 4096;

// The last convergent of ratio's continued fraction within the bounds:
// interpolation and decimation.
std::pair<unsigned int, unsigned int> Fraction(double ratio)
{
    // The convergents start from the seeds 0/1 and 1/0. For 0.6 the terms are 0, 1, 1, 2, giving
    // the convergents 0/1, 1/1, 1/2 and 3/5, and 3/5 is returned.
    unsigned long long p0 = 0, q0 = 1, p1 = 1, q1 = 0;
    double rest = ratio;
    for (int term = 0; term < 40; ++term) {
        const double whole = std::floor(rest);
        const unsigned long long p2 = static_cast<unsigned long long>(whole) * p1 + p0;
        const unsigned long long q2 = static_cast<unsigned long long>(whole) * q1 + q0;
        // A convergent needing more than 256 phases or a decimation above 4096 is refused, and the
        // last one within bounds stands.
        if (p2 > mostPhases || q2 > mostDecimation)
            break;
        p0 = p1;
        q0 = q1;
        p1 = p2;
        q1 = q2;
        // An exact fraction ends the expansion here. Going on would take the reciprocal of a
        // remainder near zero.
        if (rest - whole < 1e-9)
            break;
        rest = 1 / (rest - whole);
    }
    return {static_cast<unsigned int>(std::max(p1, 1ull)), static_cast<unsigned int>(std::max(q1, 1ull))};
}

}

ChannelResampler::ChannelResampler(double inputRate, double outputRate, double passHz, double stopHz,
                                   float stopbandDb)
    : interpolation(Fraction(outputRate / inputRate).first)
    , decimation(Fraction(outputRate / inputRate).second)
    , resampler(nullptr)
    , blocks(decimation)
{
    // The prototype is designed at the input rate times the interpolation;
    // at the lowest rates the channel narrows to what the band holds.
    const double upsampledRate = inputRate * interpolation;
    // The cutoff lies midway between pass and stop, capped at 0.45 of the lower rate. With 400 kHz
    // in, 240 kHz out, pass 100 kHz and stop 120 kHz, the cutoff is min(110k, 108k) = 108 kHz.
    const double cutoff = std::min((passHz + stopHz) / 2, 0.45 * std::min(inputRate, outputRate));
    const double stop = std::min(stopHz, inputRate - cutoff);
    const unsigned int semiLength = dsp::KaiserTaps(2 * (stop - cutoff) / inputRate, stopbandDb) / 2 + 1;
    // The prototype has 2 * semiLength taps for each of the interpolation phases.
    std::vector<float> h(2 * interpolation * semiLength);
    // The cutoff is given as a fraction of the upsampled rate, the rate the prototype is designed
    // at.
    liquid_firdes_kaiser(static_cast<unsigned int>(h.size()), static_cast<float>(cutoff / upsampledRate),
                         stopbandDb, 0.0f, h.data());
    resampler = rresamp_crcf_create(interpolation, decimation, semiLength, h.data());
    if (!resampler)
        throw std::runtime_error("cannot make the channel's resampler");
}

ChannelResampler::~ChannelResampler()
{
    rresamp_crcf_destroy(resampler);
}

int ChannelResampler::MostOutputs(int count) const
{
    // Each whole block of decimation inputs gives interpolation outputs, and inputs still waiting
    // count toward blocks. At 3/5, 12 new samples complete at most 3 blocks, 9 outputs.
    return static_cast<int>(blocks.MostBlocks(count) * interpolation);
}

int ChannelResampler::Process(const std::complex<float>* samples, int count, std::complex<float>* channel)
{
    std::complex<float>* out = channel;
    blocks.Feed(samples, count, [&](const std::complex<float>* first, unsigned int n) {
        // liquid-dsp takes its input as writable but only reads it.
        rresamp_crcf_execute_block(resampler, const_cast<std::complex<float>*>(first), n, out);
        out += n * interpolation;
    });
    return static_cast<int>(out - channel);
}
