/*
 * Forms left and right as sum plus and minus the difference, scaled by a blend that moves a step
 * towards its target each sample, the target being set once per block from the pilot and the SNR.
 */
#include "signal/receiver/stereomatrix.h"

#include "signal/dsp.h"
#include "signal/receiver/stereodecoder.h"

#include <algorithm>
#include <cmath>

namespace {

const double monoBelowDb = 15;
const double stereoAboveDb = 30;
const double blendSeconds = 0.1;

// The demodulator measures the phase turned over a whole sample: its
// response falls as sin(x)/x, by 0.14 dB at the 38 kHz subcarrier.
float DifferenceGain(double demodulationRate)
{
    // At a demodulation rate of 384 kHz, x is about 0.311 and the gain about 1.016.
    const double x = dsp::pi<double> * 2 * StereoDecoder::pilotHz / demodulationRate;
    return static_cast<float>(x / std::sin(x));
}

}

StereoMatrix::StereoMatrix(double audioRate, double demodulationRate)
    : blend(0)
    , blendStep(static_cast<float>(dsp::OnePoleStep(blendSeconds * audioRate)))
    , differenceGain(DifferenceGain(demodulationRate))
{
}

void StereoMatrix::Process(const float* sum, const float* difference, int count, bool pilotFound,
                           double snrDb, float* left, float* right)
{
    // 22.5 dB gives (22.5 − 15) / 15 = 0.5; the clamp makes 10 dB 0 and 35 dB 1.
    const double share = (snrDb - monoBelowDb) / (stereoAboveDb - monoBelowDb);
    const float target = pilotFound ? static_cast<float>(std::clamp(share, 0.0, 1.0)) : 0.0f;
    for (int i = 0; i < count; ++i) {
        blend += blendStep * (target - blend);
        const float heard = blend * differenceGain * difference[i];
        left[i] = sum[i] + heard;
        right[i] = sum[i] - heard;
    }
}

bool StereoMatrix::IsStereo() const
{
    // Because the blend moves gradually, this can lag a change of target by part of a tenth of a
    // second.
    return blend > 0.5f;
}
