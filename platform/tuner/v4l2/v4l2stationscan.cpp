#include "platform/tuner/v4l2/v4l2stationscan.h"

#include "platform/tuner/fmtunercontrol.h"
#include "platform/tuner/v4l2/v4l2radio.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// A channel is a station where its strength stands this much (of 0 to 100)
// over the band's noise floor, the median of its channels, since most
// channels of a band carry nothing. Drivers give the strength either as a
// level on a scale of their own, such as the Si470x's 0 to 75 dBuV over 0 to
// 65535, where 13 is 10 dB, or as a station heard or not (0 or 65535), where
// any margin will do. 10 dB over the noise is about where an FM
// demodulator's threshold lies: below it the channel is clicks and hiss.
const int marginOverFloor = 13;

// The grid's channels among its first strengths.size() that hold a station:
// clearly over the floor, and over both neighbours, since a strong station
// still reads strong on the channels beside it. A run of channels that read
// the same (a driver that reports a station heard or not) is one station,
// at its middle.
std::vector<int> Stations(const std::vector<int>& grid, const std::vector<int>& strengths)
{
    std::vector<int> stations;
    if (strengths.empty())
        return stations;
    std::vector<int> ordered = strengths;
    std::nth_element(ordered.begin(), ordered.begin() + ordered.size() / 2, ordered.end());
    const int threshold = ordered[ordered.size() / 2] + marginOverFloor;
    const std::size_t count = strengths.size();
    for (std::size_t begin = 0; begin < count;) {
        std::size_t end = begin + 1;
        while (end < count && strengths[end] == strengths[begin])
            ++end;
        const int level = strengths[begin];
        const bool overBelow = begin == 0 || strengths[begin - 1] < level;
        const bool overAbove = end == count || strengths[end] < level;
        if (level >= threshold && overBelow && overAbove)
            stations.push_back(grid[(begin + end - 1) / 2]);
        begin = end;
    }
    return stations;
}

}

V4l2StationScan::V4l2StationScan(const std::string& path, std::vector<int> grid,
                                 std::chrono::milliseconds settle)
    : grid(std::move(grid))
    , settle(settle)
    , stopping(false)
    , ended(false)
    , thread([this, path] { Scan(path); })
{
}

V4l2StationScan::~V4l2StationScan()
{
    Stop();
    thread.join();
}

void V4l2StationScan::Stop()
{
    stopping = true;
}

bool V4l2StationScan::Ended(std::chrono::milliseconds wait)
{
    std::unique_lock<std::mutex> held(lock);
    return done.wait_for(held, wait, [this] { return ended; });
}

std::vector<int> V4l2StationScan::Found()
{
    const std::lock_guard<std::mutex> held(lock);
    return ended ? found : std::vector<int>();
}

void V4l2StationScan::Scan(const std::string& path)
{
    const auto deadline = std::chrono::steady_clock::now() + longest;
    std::vector<int> stations;
    std::string why;
    const std::unique_ptr<V4l2Radio> radio = V4l2Radio::Open(path, &why);
    if (radio && grid.size() >= 2) {
        // Nothing is heard before the press: a tuner without a mute control
        // is turned down instead.
        if (!radio->SetMuted(true))
            radio->SetVolume(0);
        bool refused = true;
        if (radio->Seeks())
            stations = Seek(*radio, deadline, &refused);
        if (refused && !radio->Gone())
            stations = Step(*radio, deadline);
    }
    {
        const std::lock_guard<std::mutex> held(lock);
        found = std::move(stations);
        ended = true;
    }
    done.notify_all();
}

// Each seek starts where the last one stopped; the grid's spacing keeps the
// tuner on the region's channels from the band's start on.
std::vector<int> V4l2StationScan::Seek(V4l2Radio& radio, std::chrono::steady_clock::time_point deadline,
                                       bool* refused)
{
    std::vector<int> stations;
    const int spacing = grid[1] - grid[0];
    int last = radio.Tune(FmTunerControl::bandStartHz);
    *refused = last < 0;
    // A tuner that never says it found nothing more stops at the grid's size.
    for (std::size_t seek = 0; !*refused && seek < grid.size() && !Stopped(deadline); ++seek) {
        const int reached = radio.SeekUp(spacing);
        // A tuner that refuses its first seek is stepped instead.
        if (reached < 0)
            *refused = seek == 0;
        // Nothing more, or round past the band's end to where it began.
        if (reached <= last)
            break;
        last = reached;
        const auto nearest = std::min_element(grid.begin(), grid.end(), [reached](int a, int b) {
            return std::abs(a - reached) < std::abs(b - reached);
        });
        if (std::abs(*nearest - reached) < spacing / 2 && (stations.empty() || stations.back() != *nearest))
            stations.push_back(*nearest);
    }
    return stations;
}

std::vector<int> V4l2StationScan::Step(V4l2Radio& radio, std::chrono::steady_clock::time_point deadline)
{
    std::vector<int> strengths;
    for (const int hz : grid) {
        if (Stopped(deadline))
            break;
        // A tuner that holds the tune until it has locked has settled
        // already by the time it returns.
        const auto began = std::chrono::steady_clock::now();
        int strength = 0;
        bool stereo = false;
        if (radio.Tune(hz) > 0) {
            std::this_thread::sleep_until(began + settle);
            if (!radio.Receive(&strength, &stereo))
                strength = 0;
        }
        if (radio.Gone())
            break;
        strengths.push_back(strength);
    }
    return Stations(grid, strengths);
}

bool V4l2StationScan::Stopped(std::chrono::steady_clock::time_point deadline) const
{
    return stopping || std::chrono::steady_clock::now() >= deadline;
}
