#ifndef STEREODECODER_H
#define STEREODECODER_H

// The stereo half of an FM multiplex: a phase-locked loop follows the 19 kHz
// pilot, and the difference signal L-R is brought down from its 38 kHz
// double-sideband subcarrier with the pilot's phase doubled. The multiplex
// carries (L+R)/2 at baseband and (L-R)/2 on the subcarrier, so the
// difference comes out on the same scale as the multiplex's baseband: left
// is their sum, right their difference. Runs on the demodulator's output,
// before any low-pass.
class StereoDecoder
{
public:
    static constexpr double pilotHz = 19000;

    explicit StereoDecoder(double sampleRate);

    // Back to a free-running loop at 19 kHz and no pilot: for a new station.
    void Reset();

    // Writes count samples of the difference signal, not yet low-passed.
    void Process(const float* multiplex, int count, float* difference);

    // Whether a pilot is there and the loop follows it.
    bool PilotFound() const;
    // The loop's frequency, and how far its phase lies from the pilot's
    // (radians, from the smoothed phase detector): the separation depends
    // on both.
    double FrequencyHz() const;
    double PhaseError() const;

private:
    double sampleRate;
    // The loop's phase and frequency, in radians and radians per sample. A
    // frequency correction is about 1e-7 of the frequency: it must not be
    // lost to rounding, or the loop parks off the pilot with a standing
    // phase error and the channels bleed into each other.
    double phase;
    double frequency;
    double phaseGain;
    double frequencyGain;
    // The pilot mixed to zero, in phase and in quadrature, smoothed for the
    // phase detector (twice) and, much slower, for the pilot's level.
    float inPhaseFirst;
    float quadratureFirst;
    float inPhase;
    float quadrature;
    float level;
    float detectorSmoothing;
    float levelSmoothing;
    bool found;
};

#endif
