#include "signal/receiver/signalmeter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// The strength compares the mean power in the channel's core with the noise
// floor beside it: a low percentile of the spectrum from flankNearHz off the
// station outwards, so that a neighbour fills only the bins it covers.
const double coreHalfWidthHz = 90000;
const double flankNearHz = 95000;
const double floorPercentile = 0.1;
// Fewer bins than this beside the channel give no floor: strength 0.
const size_t fewestFloorBins = 4;
// The outer tenth of the band lies in the device's anti-alias roll-off.
const double usableBandShare = 0.9;
// A receiver's own spike at the centre of its band is no station.
const double dcHalfWidthHz = 4000;
const double binWidthHz = 2000;
const double measurementSeconds = 0.1;
const double strengthPerDb = 2.5;

unsigned int TransformSize(double sampleRate)
{
    unsigned int size = 64;
    while (size < 4096 && sampleRate / size > binWidthHz)
        size *= 2;
    return size;
}

int StrengthFromSnr(double snrDb)
{
    if (!(snrDb > 0))
        return 0;
    return static_cast<int>(std::lround(std::min(100.0, snrDb * strengthPerDb)));
}

}

SignalMeter::SignalMeter(double sampleRate)
    : sampleRate(sampleRate)
    , stationOffsetHz(0)
    , measurementSamples(static_cast<unsigned int>(sampleRate * measurementSeconds))
    , samplesSinceMeasurement(0)
    , strength(0)
    , snrDb(0)
    , spectrum(nullptr)
    , psd(TransformSize(sampleRate))
{
    const unsigned int size = static_cast<unsigned int>(psd.size());
    spectrum = spgramcf_create(size, LIQUID_WINDOW_HANN, size, size);
    if (!spectrum)
        throw std::runtime_error("cannot make the signal meter's spectrum");
    // Every measurement averages all the transforms since the last one.
    spgramcf_set_alpha(spectrum, -1.0f);
    beside.reserve(psd.size());
}

SignalMeter::~SignalMeter()
{
    spgramcf_destroy(spectrum);
}

void SignalMeter::Retune(double offsetHz)
{
    stationOffsetHz = offsetHz;
    strength = 0;
    snrDb = 0;
    samplesSinceMeasurement = 0;
    spgramcf_reset(spectrum);
}

void SignalMeter::Process(const std::complex<float>* mixed, int count)
{
    // liquid-dsp takes its input as writable but only reads it.
    spgramcf_write(spectrum, const_cast<std::complex<float>*>(mixed), static_cast<unsigned int>(count));
    samplesSinceMeasurement += static_cast<unsigned int>(count);
    if (samplesSinceMeasurement >= measurementSamples)
        Measure();
}

int SignalMeter::Strength() const
{
    return strength;
}

double SignalMeter::SnrDb() const
{
    return snrDb;
}

void SignalMeter::Measure()
{
    spgramcf_get_psd_mag(spectrum, psd.data());
    spgramcf_clear(spectrum);
    samplesSinceMeasurement = 0;
    snrDb = ChannelSnrDb(0);
    strength = StrengthFromSnr(snrDb);
}

double SignalMeter::SnrDbAt(double hz)
{
    return ChannelSnrDb(hz);
}

double SignalMeter::ReachHz() const
{
    return usableBandShare * sampleRate / 2 - flankNearHz;
}

// From the last spectrum, whose bins lie stationOffsetHz below the band's.
double SignalMeter::ChannelSnrDb(double channelHz)
{
    const int size = static_cast<int>(psd.size());
    const double binHz = sampleRate / size;
    double core = 0;
    int coreBins = 0;
    beside.clear();
    for (int bin = 0; bin < size; ++bin) {
        const double hz = (bin - size / 2) * binHz;
        const double inBand = std::abs(hz + stationOffsetHz);
        if (inBand > usableBandShare * sampleRate / 2 || inBand < dcHalfWidthHz)
            continue;
        const double fromChannel = std::abs(hz - channelHz);
        if (fromChannel <= coreHalfWidthHz) {
            core += psd[bin];
            ++coreBins;
        } else if (fromChannel >= flankNearHz) {
            beside.push_back(psd[bin]);
        }
    }
    if (coreBins == 0 || beside.size() < fewestFloorBins)
        return 0;
    const auto at = beside.begin() + static_cast<long>(floorPercentile * (beside.size() - 1));
    std::nth_element(beside.begin(), at, beside.end());
    const double floor = *at;
    if (!(floor > 0))
        return 0;
    const double signalOverNoise = (core / coreBins - floor) / floor;
    return signalOverNoise > 0 ? 10 * std::log10(signalOverNoise) : 0;
}
