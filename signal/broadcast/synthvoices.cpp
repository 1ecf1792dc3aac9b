/*
 * Play loads a voice slot with a note's wavetable, phase increment, envelope and pan; Render then
 * walks each busy voice frame by frame through attack, decay toward sustain while the hold lasts,
 * and release, adding interpolated table samples to the buffer. A voice frees itself by dropping
 * its table once its hold has run out and its level is under silentLevel; Silence frees every
 * voice at once.
 */
#include "signal/broadcast/synthvoices.h"

#include "signal/dsp.h"
#include "signal/samplesource.h"

#include <algorithm>
#include <cmath>

namespace {

// A voice below this level is silent and free.
const float silentLevel = 1.0e-4f;
const float rate = float(SampleSource::sampleRate);
// The 32-bit phase: its top sizeBits bits index the table and the rest interpolate between
// neighbours.
const int fractionBits = 32 - Wavetables::sizeBits;

float PerFrameFactor(float seconds)
{
    return dsp::OnePoleDecay(std::max(seconds * rate, 1.0f));
}

}

void SynthVoices::Play(const Note& note)
{
    Voice* chosen = &voices[0];
    // Takes the first free voice; with none free, the quietest, the earliest of equals.
    for (Voice& voice : voices) {
        if (!voice.table) {
            chosen = &voice;
            break;
        }
        if (voice.level < chosen->level)
            chosen = &voice;
    }
    Voice& voice = *chosen;
    voice.table = Wavetables::Shared().Table(note.timbre, note.hz);
    voice.phase = 0;
    // The increment is hz / rate of a full 2^32 cycle per frame: a note at a quarter of the sample
    // rate steps 2^30.
    voice.increment = std::uint32_t(std::lround(double(note.hz) / rate * 4294967296.0));
    voice.peak = note.level;
    voice.level = 0.0f;
    // A linear rise to the peak over attackSeconds, never shorter than one frame.
    voice.attackStep = note.level / std::max(note.attackSeconds * rate, 1.0f);
    voice.attacking = true;
    voice.sustain = note.level * note.sustain;
    voice.decay = PerFrameFactor(note.decaySeconds);
    voice.release = PerFrameFactor(note.releaseSeconds);
    voice.holdFrames = int(note.holdSeconds * rate);
    // Equal-power panning.
    const float angle = (std::clamp(note.pan, -1.0f, 1.0f) + 1.0f) * 0.25f * dsp::pi<float>;
    voice.left = std::cos(angle);
    voice.right = std::sin(angle);
}

void SynthVoices::Silence()
{
    for (Voice& voice : voices)
        voice.table = nullptr;
}

void SynthVoices::Render(float* interleaved, int frames)
{
    for (Voice& voice : voices) {
        if (!voice.table)
            continue;
        for (int frame = 0; frame < frames; ++frame) {
            if (voice.attacking) {
                voice.level += voice.attackStep;
                if (voice.level >= voice.peak) {
                    voice.level = voice.peak;
                    voice.attacking = false;
                }
            } else if (voice.holdFrames > 0) {
                voice.level = voice.sustain + (voice.level - voice.sustain) * voice.decay;
            } else {
                voice.level *= voice.release;
            }
            // The hold counts down from the note's start, attack included.
            --voice.holdFrames;
            const std::uint32_t index = voice.phase >> fractionBits;
            const float fraction
                = float(voice.phase & ((1u << fractionBits) - 1)) * (1.0f / float(1u << fractionBits));
            const float sample
                = voice.table[index] + (voice.table[index + 1] - voice.table[index]) * fraction;
            voice.phase += voice.increment;
            const float value = sample * voice.level;
            interleaved[2 * frame] += value * voice.left;
            interleaved[2 * frame + 1] += value * voice.right;
        }
        // Checked once per block, so a voice may run silent to the block's end before it is freed.
        if (voice.holdFrames <= 0 && voice.level < silentLevel)
            voice.table = nullptr;
    }
}
