#ifndef DECIMATINGLOWPASS_H
#define DECIMATINGLOWPASS_H

#include "signal/receiver/blockaligner.h"

#include <liquid/liquid.h>

// A Kaiser low-pass, flat to passHz and down by stopbandDb from stopHz,
// keeping one sample in factor. Unity gain at DC: the demodulator's output
// is 1 at full deviation.
class DecimatingLowPass
{
public:
    // Throws std::runtime_error when liquid-dsp cannot make the filter.
    DecimatingLowPass(double rate, double passHz, double stopHz, float stopbandDb, unsigned int factor);
    ~DecimatingLowPass();
    DecimatingLowPass(const DecimatingLowPass&) = delete;
    DecimatingLowPass& operator=(const DecimatingLowPass&) = delete;

    int MostOutputs(int count) const;

    // Returns how many samples it wrote to filtered.
    int Process(const float* samples, int count, float* filtered);

private:
    firdecim_rrrf filter;
    BlockAligner<float> blocks;
};

#endif
