/*
 * Runs the receive thread: opens the device and a chain for its rate (tried at most once a second
 * while absent), retunes whenever the requested station differs from the one tuned, then reads one
 * block, turns it into audio for the ring and publishes the strength and stereo flag. When the
 * device reports itself lost, device and chain are both dropped, so the next open makes a chain
 * for whatever rate the new device gives. The loop checks the stop flag once per pass, which the
 * destructor sets before joining.
 */
#include "signal/receiver/sdrreceiver.h"

#include "signal/audioring.h"
#include "signal/receiver/fmreceivechain.h"
#include "signal/receiver/iqdevice.h"

#include <chrono>
#include <complex>
#include <iomanip>
#include <iostream>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

const int readTimeoutMs = 100;
// Samples per read: a fiftieth of a second keeps the audio flowing smoothly.
const double blockSeconds = 0.02;
// Without samples for this long the reception is lost: strength 0.
const auto silenceBeforeLoss = std::chrono::milliseconds(500);
// How often a device that is not there is looked for.
const auto reopenInterval = std::chrono::seconds(1);

}

SdrReceiver::SdrReceiver(DeviceOpener openDevice, AudioRing& ring, int stationHz, double deemphasisSeconds)
    : ring(ring)
    , deemphasisSeconds(deemphasisSeconds)
    , stopping(false)
    , requestedHz(stationHz)
    , strength(0)
    , stereo(false)
    , faultReported(false)
    , lost(false)
    , outsideReported(false)
    , thread([this, openDevice = std::move(openDevice)] { Run(openDevice); })
{
}

SdrReceiver::~SdrReceiver()
{
    stopping.store(true);
    thread.join();
}

void SdrReceiver::Tune(int stationHz)
{
    requestedHz.store(stationHz);
}

int SdrReceiver::Strength() const
{
    return strength.load();
}

bool SdrReceiver::IsStereo() const
{
    return stereo.load();
}

void SdrReceiver::Run(const DeviceOpener& openDevice)
{
    using std::chrono::steady_clock;
    // Starts at now so the first open is tried at once.
    auto nextOpen = steady_clock::now();
    int tunedHz = 0;
    while (!stopping.load()) {
        if (!device) {
            if (steady_clock::now() < nextOpen) {
                // Waits one read timeout between checks, so a stop is still seen within a tenth of
                // a second while no device is open.
                std::this_thread::sleep_for(std::chrono::milliseconds(readTimeoutMs));
                continue;
            }
            nextOpen = steady_clock::now() + reopenInterval;
            if (!Open(openDevice))
                continue;
            // A freshly opened device knows no station, so the one asked for is tuned again even
            // if unchanged.
            tunedHz = 0;
        }
        const int wantedHz = requestedHz.load();
        if (wantedHz != tunedHz) {
            tunedHz = wantedHz;
            Retune(wantedHz);
        }
        Receive();
        if (device->Lost()) {
            std::cerr
                << "radioshow: the SDR device delivers no samples (unplugged?): silence until it is back\n";
            lost = true;
            chain.reset();
            device.reset();
            strength.store(0);
            stereo.store(false);
        }
    }
}

bool SdrReceiver::Open(const DeviceOpener& openDevice)
{
    std::string why;
    device = openDevice(&why);
    if (device) {
        try {
            chain = std::make_unique<FmReceiveChain>(device->SampleRate(), deemphasisSeconds);
        } catch (const std::runtime_error& fault) {
            why = fault.what();
            device.reset();
        }
    }
    if (!device) {
        // Only the first failure prints, and none after a loss, which has printed its own line
        // already.
        if (!faultReported && !lost)
            std::cerr << "radioshow: the SDR device does not open: " << why << ": silence\n";
        faultReported = true;
        return false;
    }
    if (lost)
        std::cerr << "radioshow: the SDR device is back\n";
    lost = false;
    // One block plus one, so the truncated size is never zero: at 2.4 Msps, 48000 becomes 48001.
    samples.resize(static_cast<size_t>(device->SampleRate() * blockSeconds) + 1);
    // The silence timer counts from the open, not from before the loss.
    lastSamples = std::chrono::steady_clock::now();
    return true;
}

void SdrReceiver::Retune(int stationHz)
{
    strength.store(0);
    stereo.store(false);
    double centreHz = 0;
    // An offset is set either way, so the chain never keeps the previous station's; a tune the
    // device refuses gives NaN, and inside is what the chain returns.
    const bool inside = device->Tune(stationHz, &centreHz)
        ? chain->SetStationOffset(stationHz - centreHz)
        : chain->SetStationOffset(std::numeric_limits<double>::quiet_NaN());
    if (!inside && !outsideReported) {
        std::cerr << "radioshow: " << std::fixed << std::setprecision(1) << stationHz / 1e6
                  << " MHz lies outside the band the SDR device receives: silence there\n";
        outsideReported = true;
    }
}

void SdrReceiver::Receive()
{
    const int got = device->Read(samples.data(), static_cast<int>(samples.size()), readTimeoutMs);
    const auto now = std::chrono::steady_clock::now();
    if (got > 0) {
        lastSamples = now;
        audio.clear();
        chain->Process(samples.data(), got, audio);
        // audio holds left and right in turn, so the frame count is half its length.
        ring.Push(audio.data(), static_cast<int>(audio.size() / 2));
        strength.store(chain->Strength());
        stereo.store(chain->IsStereo());
    } else if (now - lastSamples > silenceBeforeLoss) {
        strength.store(0);
        stereo.store(false);
    }
}
