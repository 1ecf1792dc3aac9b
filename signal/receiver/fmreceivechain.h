#ifndef FMRECEIVECHAIN_H
#define FMRECEIVECHAIN_H

#include <complex>
#include <memory>
#include <vector>

// Wideband FM reception, from a receiver's complex baseband samples to 48 kHz
// stereo audio: a column of stages over buffers allocated once. A mixer
// moves the station from its offset to zero, and a meter measures its
// strength there; the channel is selected before the rate falls far enough
// for a neighbour 200 kHz away to fold into it: a decimator whose stop band
// starts where its own aliases would land on the channel, then a resampler
// to the demodulation rate whose filter is the channel filter. The frequency
// demodulator gives the multiplex, halved in rate; the stereo decoder
// recovers L-R from it; a decimating low-pass at 15 kHz brings the sum and
// the difference to 48 kHz (and removes the pilot); the difference is
// blended in by the signal-to-noise ratio; then de-emphasis and a DC block
// on each side.
//
// Plain code with no threads: the receive thread runs it, tests and
// benchmarks run it on arrays.
class FmReceiveChain
{
public:
    static const int audioRate = 48000;
    // Where the demodulator runs: well above the channel's width, so that
    // noise near the threshold seldom turns the phase by more than half a
    // turn between two samples (each such turn is a false click; at 240 kHz
    // they cost 9 dB of THD+N at 10 dB SNR). A whole multiple of the audio
    // rate.
    static const int demodulationRate = 8 * audioRate;
    // Where the stereo decoder and the audio filters run: the multiplex
    // reaches 53 kHz.
    static const int multiplexRate = 4 * audioRate;
    // The part of the channel that must lie inside the band the samples
    // cover.
    static const int channelHalfWidthHz = 80000;
    static const int deviationHz = 75000;
    // The de-emphasis time constants in use: Europe and most of the world,
    // and the Americas and South Korea.
    static constexpr double europeanDeemphasisSeconds = 50e-6;
    static constexpr double americanDeemphasisSeconds = 75e-6;

    // Throws std::runtime_error for a rate outside what devices deliver
    // (IqDevice), a de-emphasis that is not positive, or when liquid-dsp
    // cannot make a stage.
    FmReceiveChain(double inputRate, double deemphasisSeconds);
    ~FmReceiveChain();
    FmReceiveChain(const FmReceiveChain&) = delete;
    FmReceiveChain& operator=(const FmReceiveChain&) = delete;

    // Where the station lies from the centre of the samples. Returns false,
    // and stays silent with strength 0 until the next call, when its channel
    // does not fit inside the band the samples cover.
    bool SetStationOffset(double hz);

    // Demodulates count samples and appends the audio they give to audio:
    // stereo frames, left then right.
    void Process(const std::complex<float>* samples, int count, std::vector<float>& audio);

    // 0 to 100 from the signal meter's last measurement, made every tenth
    // of a second of input; 0 until the first one after tuning.
    int Strength() const;

    // Whether the station sends a pilot and the difference signal is heard.
    bool IsStereo() const;

private:
    struct Stages;

    void MakeRoomFor(int count);

    double inputRate;
    bool receiving;
    std::unique_ptr<Stages> stages;
};

#endif
