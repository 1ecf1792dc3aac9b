#include "signal/receiver/stereodecoder.h"

#include "signal/dsp.h"

#include <cmath>

namespace {

// The pilot is sent at 8 to 10 % of the deviation: found above 4 %, lost
// below 2.5 %, so that a level near the edge does not flicker.
const float foundLevel = 0.04f;
const float lostLevel = 0.025f;
// The loop follows within about 30 Hz. Its phase detector is smoothed twice
// over 200 Hz, far below the 4 kHz at which programme under 15 kHz meets the
// pilot: programme left in it would bend the phase the loop settles at. The
// level is smoothed over 20 ms.
const double loopHz = 30;
const double detectorHz = 200;
const double levelSeconds = 0.02;
// A free-running loop drifts; a pilot lies within a few hertz of 19 kHz.
const double pullRangeHz = 50;

}

StereoDecoder::StereoDecoder(double sampleRate)
    : sampleRate(sampleRate)
    , phase(0)
    , frequency(0)
    // A second-order loop: each sample the phase is corrected by phaseGain of
    // the error (a first-order loop of loopHz) and the frequency by its
    // square (a damping of one half), so that it settles on the pilot's
    // frequency with no standing phase error.
    , phaseGain(2 * dsp::pi<double> * loopHz / sampleRate)
    , frequencyGain(phaseGain * phaseGain)
    , inPhaseFirst(0)
    , quadratureFirst(0)
    , inPhase(0)
    , quadrature(0)
    , level(0)
    , detectorSmoothing(static_cast<float>(dsp::OnePoleStepAtCorner(detectorHz, sampleRate)))
    , levelSmoothing(static_cast<float>(dsp::OnePoleStep(levelSeconds * sampleRate)))
    , found(false)
{
    Reset();
}

void StereoDecoder::Reset()
{
    phase = 0;
    frequency = 2 * dsp::pi<double> * pilotHz / sampleRate;
    inPhaseFirst = 0;
    quadratureFirst = 0;
    inPhase = 0;
    quadrature = 0;
    level = 0;
    found = false;
}

void StereoDecoder::Process(const float* multiplex, int count, float* difference)
{
    for (int n = 0; n < count; ++n) {
        // The phase stays within one turn, so the sine needs no more than a
        // float's precision.
        const float sine = std::sin(static_cast<float>(phase));
        const float cosine = std::cos(static_cast<float>(phase));
        // With the loop locked, sine follows the pilot, A sin(phase): mixed
        // down, A in phase and the phase error in quadrature.
        const float x = multiplex[n];
        inPhaseFirst += detectorSmoothing * (2 * x * sine - inPhaseFirst);
        quadratureFirst += detectorSmoothing * (2 * x * cosine - quadratureFirst);
        inPhase += detectorSmoothing * (inPhaseFirst - inPhase);
        quadrature += detectorSmoothing * (quadratureFirst - quadrature);
        level += levelSmoothing * (inPhase - level);
        const double error = std::atan2(quadrature, inPhase);
        frequency += frequencyGain * error;
        phase += phaseGain * error + frequency;
        if (phase > dsp::pi<double>)
            phase -= 2 * dsp::pi<double>;
        else if (phase < -dsp::pi<double>)
            phase += 2 * dsp::pi<double>;
        // The subcarrier, sin(2 phase); times two for the sideband's half.
        difference[n] = 4 * x * sine * cosine;
    }
    if (std::abs(FrequencyHz() - pilotHz) > pullRangeHz)
        frequency = 2 * dsp::pi<double> * pilotHz / sampleRate;
    found = found ? level > lostLevel : level > foundLevel;
}

bool StereoDecoder::PilotFound() const
{
    return found;
}

double StereoDecoder::FrequencyHz() const
{
    return frequency * sampleRate / (2 * dsp::pi<double>);
}

double StereoDecoder::PhaseError() const
{
    return std::atan2(quadrature, inPhase);
}
