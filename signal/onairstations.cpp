/*
 * Gives each frequency the radio asks for one of the stations found on the air. SetFound sorts the
 * list, drops duplicates and non-positive entries, and forgets earlier asks. StationFor first
 * looks in heard, then for a station within half a channel of the ask, then for the nearest one
 * Nearest allows. It records each answer in heard, used, previous and first, and Nearest reads
 * those to decide what may be given next.
 */
#include "signal/onairstations.h"

#include <algorithm>
#include <cstdlib>

namespace {

const int bandStartHz = 87500000;
const int bandEndHz = 108000000;
const int channelHz = 100000;
const int firstOddTenthHz = 87700000;

}

std::vector<int> OnAirStations::Grid(bool oddTenths)
{
    // The odd-tenths grid runs from 87.7 MHz in 200 kHz steps to 107.9 MHz, 102 channels, since
    // 108.1 passes bandEndHz. Otherwise it runs from 87.5 to 108.0 MHz inclusive, 206 channels.
    const int start = oddTenths ? firstOddTenthHz : bandStartHz;
    const int spacing = oddTenths ? 2 * channelHz : channelHz;
    std::vector<int> grid;
    for (int hz = start; hz <= bandEndHz; hz += spacing)
        grid.push_back(hz);
    return grid;
}

void OnAirStations::SetFound(std::vector<int> stationsHz)
{
    // No station sits at 0 Hz or below: 0 stands for none here.
    stationsHz.erase(std::remove_if(stationsHz.begin(), stationsHz.end(), [](int hz) { return hz <= 0; }),
                     stationsHz.end());
    std::sort(stationsHz.begin(), stationsHz.end());
    stationsHz.erase(std::unique(stationsHz.begin(), stationsHz.end()), stationsHz.end());
    stations = std::move(stationsHz);
    found = true;
    heard.clear();
    used.clear();
    previous = 0;
    first = 0;
}

int OnAirStations::Found() const
{
    return found ? int(stations.size()) : -1;
}

int OnAirStations::StationFor(int askedHz)
{
    if (stations.empty())
        return askedHz;
    const auto before = heard.find(askedHz);
    int station = before != heard.end() ? before->second : Carried(askedHz);
    if (!station) {
        station = Nearest(askedHz);
        // Every station that may be given is in use. Clearing used frees them all again, while
        // previous and first stay barred, so the second call can still return 0 only where those
        // bars cover every station.
        if (!station) {
            used.clear();
            station = Nearest(askedHz);
        }
    }
    heard[askedHz] = station;
    used.insert(station);
    previous = station;
    if (!first)
        first = station;
    return station;
}

int OnAirStations::Carried(int askedHz) const
{
    for (const int station : stations) {
        // The test is strictly under 50 kHz. With stations at 88.0 and 88.1 MHz, an ask at 88.05
        // MHz matches neither and falls through to Nearest.
        if (std::abs(long(station) - askedHz) < channelHz / 2)
            return station;
    }
    return 0;
}

int OnAirStations::Nearest(int askedHz) const
{
    const std::size_t count = stations.size();
    int nearest = 0;
    long nearestDistance = 0;
    // Ascending, and only a strictly nearer one replaces: of two as near, the
    // lower is given.
    for (const int station : stations) {
        // Previous is barred only with two or more stations, and first only with three or more.
        // Once used is cleared, at least one station therefore stays eligible, and the retry in
        // StationFor finds one.
        if (used.count(station) || (count >= 2 && station == previous) || (count >= 3 && station == first))
            continue;
        const long distance = std::labs(long(station) - askedHz);
        if (!nearest || distance < nearestDistance) {
            nearest = station;
            nearestDistance = distance;
        }
    }
    return nearest;
}
