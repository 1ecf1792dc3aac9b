#ifndef SDRRECEIVER_H
#define SDRRECEIVER_H

#include <atomic>
#include <chrono>
#include <complex>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class AudioRing;
class FmReceiveChain;
class IqDevice;

// The receive thread: it opens the device, reads its samples, runs them
// through the FM receive chain and pushes the audio into the ring. Tuning
// requests, the signal strength and the stereo indication cross over as
// atomic values, so the thread that owns the receiver never waits for it,
// except to end it. A device that does not open, or that goes away, is
// looked for again every second, and once back it is tuned to the station
// asked for last; meanwhile the strength is 0 and the ring gets nothing. One
// line on standard error when it is lost, one when it is back.
class SdrReceiver
{
public:
    // Called on the receive thread; null, with why, when the device does not
    // open.
    using DeviceOpener = std::function<std::unique_ptr<IqDevice>(std::string* why)>;

    // deemphasisSeconds: the region's de-emphasis time constant.
    SdrReceiver(DeviceOpener openDevice, AudioRing& ring, int stationHz, double deemphasisSeconds);
    // Ends the thread: within one device read (at most a tenth of a second).
    ~SdrReceiver();
    SdrReceiver(const SdrReceiver&) = delete;
    SdrReceiver& operator=(const SdrReceiver&) = delete;

    void Tune(int stationHz);

    // 0 to 100; 0 while tuning, outside the device's band and without samples.
    int Strength() const;

    // Whether the tuned station is heard in stereo.
    bool IsStereo() const;

private:
    void Run(const DeviceOpener& openDevice);
    // Opens the device and makes a chain for its rate; false, reporting the
    // first fault, when either fails.
    bool Open(const DeviceOpener& openDevice);
    void Retune(int stationHz);
    void Receive();

    AudioRing& ring;
    const double deemphasisSeconds;
    std::atomic<bool> stopping;
    std::atomic<int> requestedHz;
    std::atomic<int> strength;
    std::atomic<bool> stereo;
    // The receive thread's own.
    std::unique_ptr<IqDevice> device;
    std::unique_ptr<FmReceiveChain> chain;
    bool faultReported;
    bool lost;
    bool outsideReported;
    std::vector<std::complex<float>> samples;
    std::vector<float> audio;
    std::chrono::steady_clock::time_point lastSamples;
    // Last: it runs on all of the above.
    std::thread thread;
};

#endif
