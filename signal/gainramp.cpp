/*
 * Setters store clamped values in relaxed atomics from any thread. Apply reads them once per
 * block, turns them into a target gain and ramps toward it over rampFrames, scaling both channels
 * of each frame alike.
 */
#include "signal/gainramp.h"

#include <algorithm>
#include <cmath>

GainRamp::GainRamp()
    : volume(100)
    , muted(false)
    , applied(false)
    , gain(1.0f)
{
}

void GainRamp::SetVolume(int newVolume)
{
    volume.store(std::clamp(newVolume, 0, 100), std::memory_order_relaxed);
}

void GainRamp::SetMuted(bool newMuted)
{
    muted.store(newMuted, std::memory_order_relaxed);
}

float GainRamp::VolumeGain(int volume)
{
    const float fraction = float(std::clamp(volume, 0, 100)) / 100.0f;
    // Volume 50 gives 0.25, about -12 dB.
    return fraction * fraction;
}

void GainRamp::Apply(float* interleaved, int frames)
{
    const float target
        = muted.load(std::memory_order_relaxed) ? 0.0f : VolumeGain(volume.load(std::memory_order_relaxed));
    // The first block starts at the target at once instead of ramping from 1.
    if (!applied) {
        applied = true;
        gain.Set(target);
    }
    // A change of target mid-ramp starts a fresh ramp from where the gain
    // stands, always rampFrames long.
    if (target != gain.Target())
        gain.MoveTo(target, rampFrames);
    for (int frame = 0; frame < frames; ++frame) {
        const float now = gain.Next();
        interleaved[2 * frame] *= now;
        interleaved[2 * frame + 1] *= now;
    }
}
