/*
 * Control-side calls keep their own plain fields and publish to the render side through three
 * atomics: the tuning (a tuning count in the upper 32 bits, the frequency in the lower), the
 * latest strength and the on flag. Render compares the tuning and strength with what it last took
 * up and passes any change to the StandInBroadcast before rendering. Reports come from StrengthAt,
 * a scramble of the frequency and the report index, so the same calls always give the same
 * strengths.
 */
#include "signal/broadcast/standinreception.h"

#include "signal/scramble.h"

#include <algorithm>

namespace {

// Levels 8..92 for the station and a fluctuation of -4..+4 keep every report
// inside the 0..100 that a tuner promises.
const int weakestStation = 8;
// 85 levels from 8 give 8..92, and a fluctuation of 9 values minus 4 gives -4..+4, so reports stay
// within 4..96.
const int stationLevels = 85;
const int fluctuationSpan = 9;

}

StandInReception::StandInReception(int hz)
    : hz(hz)
    , tuning(Tuning(0, hz))
    , strength(0)
    , on(false)
    , tuningHeard(Tuning(0, hz))
    , broadcast(hz)
{
}

std::uint64_t StandInReception::Tuning(std::uint32_t count, int hz)
{
    return (std::uint64_t(count) << 32) | std::uint32_t(hz);
}

void StandInReception::Tune(int newHz)
{
    // Tuning to the frequency already held publishes nothing, so no burst is heard; only the
    // report count starts over.
    if (newHz != hz) {
        hz = newHz;
        tuning.store(Tuning(++tunings, hz));
    }
    reportsSinceTuning = 0;
}

void StandInReception::SwitchOn()
{
    reportsSinceTuning = 0;
    // The count always rises here, so the render side sees a new tuning and plays a burst even on
    // the same frequency.
    tuning.store(Tuning(++tunings, hz));
    on.store(true);
}

void StandInReception::SwitchOff()
{
    on.store(false);
}

bool StandInReception::IsOn() const
{
    return on.load();
}

int StandInReception::StrengthAt(int hz, std::uint32_t report)
{
    const std::uint64_t station = static_cast<std::uint32_t>(hz);
    // A scramble whose remainder by 85 is 40 gives level 48; a fluctuation remainder of 0 then
    // reports 44.
    const int level = weakestStation + static_cast<int>(Scramble(station) % stationLevels);
    const int fluctuation
        = static_cast<int>(Scramble((station << 32) | report) % fluctuationSpan) - fluctuationSpan / 2;
    return level + fluctuation;
}

int StandInReception::Report()
{
    const int reported = StrengthAt(hz, reportsSinceTuning++);
    strength.store(reported);
    return reported;
}

void StandInReception::Render(float* interleaved, int frames)
{
    // While off, the broadcast is not rendered, so its clock stands still until switched on again.
    if (!on.load()) {
        std::fill(interleaved, interleaved + frames * channels, 0.0f);
        return;
    }
    const std::uint64_t tuned = tuning.load();
    if (tuned != tuningHeard) {
        tuningHeard = tuned;
        broadcast.Tune(int(std::uint32_t(tuned)));
        // The new station's first strength is heard at once, even when the
        // number is the old one's.
        strengthHeard = -1;
    }
    const int reported = strength.load();
    if (reported != strengthHeard) {
        strengthHeard = reported;
        broadcast.SetStrength(reported);
    }
    broadcast.Render(interleaved, frames);
}
