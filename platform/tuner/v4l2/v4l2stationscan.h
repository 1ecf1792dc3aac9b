#ifndef V4L2STATIONSCAN_H
#define V4L2STATIONSCAN_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class V4l2Radio;

// The stations a V4L2 radio receives, found once on a thread of its own with
// the tuner muted: by the tuner's own seek where it has one, upward from the
// band's start without wrapping round; else, and where the tuner refuses its
// first seek, by tuning each channel of the region's grid in turn and
// reading its strength once the tuner has settled. The scan ends after
// fifteen seconds at the latest (and the tune or seek then under way),
// keeping what it found by then, or earlier when stopped. The device is
// open only while the scan runs.
class V4l2StationScan
{
public:
    // The longest a scan takes; a tuner slower than that is cut short.
    static constexpr std::chrono::seconds longest {15};

    // Starts scanning the radio at path. grid: the channels stations sit on,
    // ascending, evenly spaced (OnAirStations::Grid()); settle: how long
    // after a tune begins the strength is read, when the tuner is stepped.
    V4l2StationScan(const std::string& path, std::vector<int> grid, std::chrono::milliseconds settle);
    // Stops the scan and waits for it: at most one tune, or one seek of the
    // tuner's own.
    ~V4l2StationScan();
    V4l2StationScan(const V4l2StationScan&) = delete;
    V4l2StationScan& operator=(const V4l2StationScan&) = delete;

    // Ends the scan at its next step, keeping what it found. Returns at once.
    void Stop();

    // Whether the scan has ended, waiting up to wait for it.
    bool Ended(std::chrono::milliseconds wait = std::chrono::milliseconds(0));

    // The channels found to hold a station, Hz, ascending; empty while the
    // scan runs, and where the device did not open.
    std::vector<int> Found();

private:
    void Scan(const std::string& path);
    std::vector<int> Seek(V4l2Radio& radio, std::chrono::steady_clock::time_point deadline, bool* refused);
    std::vector<int> Step(V4l2Radio& radio, std::chrono::steady_clock::time_point deadline);
    bool Stopped(std::chrono::steady_clock::time_point deadline) const;

    const std::vector<int> grid;
    const std::chrono::milliseconds settle;
    std::atomic<bool> stopping;
    std::mutex lock;
    std::condition_variable done;
    bool ended;
    std::vector<int> found;
    std::thread thread;
};

#endif
