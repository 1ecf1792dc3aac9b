#include "signal/receiver/bandscan.h"

#include "signal/receiver/iqdevice.h"
#include "signal/receiver/signalmeter.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <map>

namespace {

// Long enough for a tuner's synthesiser to lock and for the samples
// buffered before the hop to pass.
const double settleSeconds = 0.05;
// What the meter measures at a time.
const double measureSeconds = 0.1;
const int readTimeoutMs = 100;
// A station spills into the channel 100 kHz beside it only a few dB under
// its own level; stations on neighbouring channels measure within a dB of
// each other where they are equally strong.
const double spillMarginDb = 1;
// A device that delivers nothing for this long ends the search.
const int mostEmptyReads = 5;

// Reads seconds of samples, giving them to meter where it is given. False
// when stopped or when the device delivers nothing.
bool Take(IqDevice& device, double seconds, SignalMeter* meter, const std::atomic<bool>& stop)
{
    std::vector<std::complex<float>> block(static_cast<size_t>(device.SampleRate() * 0.01) + 1);
    long long left = std::llround(seconds * device.SampleRate());
    int emptyReads = 0;
    while (left > 0) {
        if (stop.load() || emptyReads >= mostEmptyReads)
            return false;
        const int wanted = static_cast<int>(std::min<long long>(left, static_cast<long long>(block.size())));
        const int got = device.Read(block.data(), wanted, readTimeoutMs);
        emptyReads = got > 0 ? 0 : emptyReads + 1;
        if (meter && got > 0)
            meter->Process(block.data(), got);
        left -= got;
    }
    return true;
}

}

std::vector<BandScan::Station> BandScan::Find(IqDevice& device, const std::vector<int>& channels,
                                              const std::atomic<bool>& stop)
{
    std::map<int, double> measured;
    if (channels.empty())
        return {};
    SignalMeter meter(device.SampleRate());
    const double reach = meter.ReachHz();
    if (!(reach > 0))
        return {};
    // Where the device puts its centre for a station asked for: found on the
    // first hop, so that each hop's stretch starts where the last one ended.
    double centreAbove = NAN;
    std::vector<double> centres;
    double from = channels.front();
    while (from <= channels.back()) {
        const double wanted = from + reach;
        double centre = 0;
        if (!device.Tune(wanted - (std::isnan(centreAbove) ? 0 : centreAbove), &centre)) {
            from += 2 * reach;
            continue;
        }
        if (std::isnan(centreAbove)) {
            centreAbove = centre - wanted;
            if (centreAbove != 0 && !device.Tune(wanted - centreAbove, &centre))
                break;
        }
        from = std::max(from + 2 * reach, centre + reach + 1);
        if (std::find(centres.begin(), centres.end(), centre) != centres.end())
            continue;
        centres.push_back(centre);
        meter.Retune(0);
        if (!Take(device, settleSeconds, nullptr, stop) || !Take(device, measureSeconds, &meter, stop))
            break;
        for (const int hz : channels)
            if (std::abs(hz - centre) <= reach && !measured.count(hz))
                measured[hz] = meter.SnrDbAt(hz - centre);
    }

    std::vector<Station> found;
    for (auto at = measured.begin(); at != measured.end(); ++at) {
        const auto before = at == measured.begin() ? measured.end() : std::prev(at);
        const auto after = std::next(at);
        const bool peak = (before == measured.end() || at->second + spillMarginDb >= before->second)
            && (after == measured.end() || at->second + spillMarginDb >= after->second);
        if (peak && at->second >= thresholdDb)
            found.push_back({at->first, at->second});
    }
    return found;
}
