#include "signal/receiver/fmreceivechain.h"

#include "signal/receiver/channeldecimator.h"
#include "signal/receiver/channelresampler.h"
#include "signal/receiver/dcblocker.h"
#include "signal/receiver/decimatinglowpass.h"
#include "signal/receiver/deemphasis.h"
#include "signal/receiver/fmdemodulator.h"
#include "signal/receiver/iqdevice.h"
#include "signal/receiver/signalmeter.h"
#include "signal/receiver/stationmixer.h"
#include "signal/receiver/stereodecoder.h"
#include "signal/receiver/stereomatrix.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

const float channelStopbandDb = 80.0f;
const float audioStopbandDb = 70.0f;
const int multiplexDecimation = FmReceiveChain::demodulationRate / FmReceiveChain::multiplexRate;
const int audioDecimation = FmReceiveChain::multiplexRate / FmReceiveChain::audioRate;
// The multiplex filter keeps the 53 kHz the multiplex reaches and stops what
// would fold onto it.
const double multiplexPassHz = 60000;

// The channel filter is flat over the whole 200 kHz channel and stopped from
// 120 kHz, where a neighbour 200 kHz away begins (its carrier swings 75 kHz,
// and a little more for its sidebands). A stereo station's own sidebands
// reach past 100 kHz at full deviation: a filter that already falls from
// 80 kHz takes 2.6 % off the difference signal there, against the sum, and
// a left-only tone leaks into the right channel at -38 dB (-47 dB now).
const double channelPassHz = 100000;
const double channelStopHz = 120000;

// The audio low-pass passes 15 kHz and is down by audioStopbandDb at the
// 19 kHz stereo pilot.
const double audioPassHz = 15000;
const double audioStopHz = 19000;

}

struct FmReceiveChain::Stages
{
    Stages(double inputRate, double deemphasisSeconds)
        : mixer(inputRate)
        , meter(inputRate)
        // The decimator keeps everything up to channelStopHz and brings the
        // rate down no further than the demodulation rate plus channelStopHz,
        // so that its own transition band stays wide.
        , decimator(inputRate, demodulationRate + channelStopHz, channelStopHz, channelStopbandDb)
        , channelFilter(decimator.OutputRate(), demodulationRate, channelPassHz, channelStopHz,
                        channelStopbandDb)
        , demodulator(deviationHz, demodulationRate)
        , multiplexFilter(demodulationRate, multiplexPassHz, multiplexRate - multiplexPassHz,
                          channelStopbandDb, multiplexDecimation)
        , stereo(multiplexRate)
        , sumFilter(multiplexRate, audioPassHz, audioStopHz, audioStopbandDb, audioDecimation)
        , differenceFilter(multiplexRate, audioPassHz, audioStopHz, audioStopbandDb, audioDecimation)
        , matrix(audioRate, demodulationRate)
        , deemphasis {{deemphasisSeconds, audioRate}, {deemphasisSeconds, audioRate}}
        , largestBlock(0)
    {
    }

    StationMixer mixer;
    SignalMeter meter;
    ChannelDecimator decimator;
    ChannelResampler channelFilter;
    FmDemodulator demodulator;
    DecimatingLowPass multiplexFilter;
    StereoDecoder stereo;
    DecimatingLowPass sumFilter;
    DecimatingLowPass differenceFilter;
    StereoMatrix matrix;
    Deemphasis deemphasis[2];
    DcBlocker dcBlocker[2];

    // Between the stages, each as long as the largest block of input so far
    // can fill it.
    int largestBlock;
    std::vector<std::complex<float>> mixed;
    std::vector<std::complex<float>> decimated;
    std::vector<std::complex<float>> channel;
    std::vector<float> demodulated;
    std::vector<float> multiplex;
    std::vector<float> difference;
    std::vector<float> sum;
    std::vector<float> side;
    std::vector<float> left;
    std::vector<float> right;
};

FmReceiveChain::FmReceiveChain(double inputRate, double deemphasisSeconds)
    : inputRate(inputRate)
    , receiving(false)
{
    if (!(inputRate >= IqDevice::lowestRate && inputRate <= IqDevice::highestRate))
        throw std::runtime_error("the receive chain cannot run at this sample rate");
    stages = std::make_unique<Stages>(inputRate, deemphasisSeconds);
}

FmReceiveChain::~FmReceiveChain() = default;

bool FmReceiveChain::SetStationOffset(double hz)
{
    receiving = std::isfinite(hz) && std::abs(hz) + channelHalfWidthHz <= inputRate / 2;
    stages->meter.Retune(hz);
    stages->stereo.Reset();
    if (receiving)
        stages->mixer.SetOffset(hz);
    return receiving;
}

void FmReceiveChain::MakeRoomFor(int count)
{
    Stages& s = *stages;
    if (count <= s.largestBlock)
        return;
    s.largestBlock = count;
    s.mixed.resize(size_t(count));
    const int decimated = s.decimator.MostOutputs(count);
    s.decimated.resize(size_t(decimated));
    const int demodulated = s.channelFilter.MostOutputs(decimated);
    s.channel.resize(size_t(demodulated));
    s.demodulated.resize(size_t(demodulated));
    const int multiplex = s.multiplexFilter.MostOutputs(demodulated);
    s.multiplex.resize(size_t(multiplex));
    s.difference.resize(size_t(multiplex));
    const int frames = s.sumFilter.MostOutputs(multiplex);
    for (std::vector<float>* buffer : {&s.sum, &s.side, &s.left, &s.right})
        buffer->resize(size_t(frames));
}

void FmReceiveChain::Process(const std::complex<float>* samples, int count, std::vector<float>& audio)
{
    if (!receiving || count <= 0)
        return;
    MakeRoomFor(count);
    Stages& s = *stages;
    s.mixer.Process(samples, count, s.mixed.data());
    s.meter.Process(s.mixed.data(), count);
    int n = s.decimator.Process(s.mixed.data(), count, s.decimated.data());
    n = s.channelFilter.Process(s.decimated.data(), n, s.channel.data());
    s.demodulator.Process(s.channel.data(), n, s.demodulated.data());
    n = s.multiplexFilter.Process(s.demodulated.data(), n, s.multiplex.data());
    s.stereo.Process(s.multiplex.data(), n, s.difference.data());
    const int frames = s.sumFilter.Process(s.multiplex.data(), n, s.sum.data());
    s.differenceFilter.Process(s.difference.data(), n, s.side.data());
    s.matrix.Process(s.sum.data(), s.side.data(), frames, s.stereo.PilotFound(), s.meter.SnrDb(),
                     s.left.data(), s.right.data());
    s.deemphasis[0].Process(s.left.data(), frames);
    s.deemphasis[1].Process(s.right.data(), frames);
    s.dcBlocker[0].Process(s.left.data(), frames);
    s.dcBlocker[1].Process(s.right.data(), frames);

    const size_t first = audio.size();
    audio.resize(first + 2 * size_t(frames));
    float* out = audio.data() + first;
    for (int i = 0; i < frames; ++i) {
        out[2 * i] = std::clamp(s.left[i], -1.0f, 1.0f);
        out[2 * i + 1] = std::clamp(s.right[i], -1.0f, 1.0f);
    }
}

int FmReceiveChain::Strength() const
{
    return stages->meter.Strength();
}

bool FmReceiveChain::IsStereo() const
{
    return receiving && stages->stereo.PilotFound() && stages->matrix.IsStereo();
}
