#ifndef SDRCHOICE_H
#define SDRCHOICE_H

#include "signal/receiver/iqrecording.h"
#include "signal/receiver/sdrreceiver.h"

#include <SoapySDR/Types.hpp>

#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class SoapySearch;

// Which SDR device the SDR tuner receives from, and the stations on the air
// there. The device: the IQ recording named in RADIOSHOW_SDR_RECORDING, else
// a receiver of an installed SoapySDR module, searched for in a process of
// its own (see SoapySearch). Then, unless RADIOSHOW_STATIONS asks for the
// show's own frequencies exactly, the device's band is searched for the
// stations on the air (see BandScan). Both searches start when the choice
// is made and run on a thread of the choice's own, so that nothing waits for
// them before the radio is first asked for: make the choice before the
// program starts any thread, and keep it for as long as tuners may be made.
// Used from the GUI thread.
class SdrChoice
{
public:
    SdrChoice();
    // Ends the searches, within a tenth of a second or so.
    ~SdrChoice();
    SdrChoice(const SdrChoice&) = delete;
    SdrChoice& operator=(const SdrChoice&) = delete;

    // Whether an SDR device may be there at all: a recording, or modules to
    // search. Does not wait.
    bool Possible() const;

    // Whether there is a device to receive from, with a receive chain that
    // runs at its rate; waits for the search for a receiver. Where a
    // receiver was listed but does not open, or no chain can be made, one
    // line on standard error says so.
    bool Chosen();

    // Opens the device chosen: for the receive thread. After Chosen().
    SdrReceiver::DeviceOpener Opener() const;

    // The stations on the air, Hz. The radio needs the device from now on,
    // so a search of the band that still runs ends here with what it found
    // so far. None where the show's own frequencies play exactly. After
    // Chosen().
    std::optional<std::vector<int>> StationsOnAir();

    // Whether the band is still being searched.
    bool Searching() const;

private:
    struct Device
    {
        bool found = false;
        SoapySDR::Kwargs receiver;
        double sampleRate = 0;
        std::string why;
    };

    // The choice's thread.
    void Search(std::unique_ptr<SoapySearch> search, bool oddTenths);

    bool recordingNamed;
    IqRecording::Setting recording;
    const bool onAir;
    bool possible;
    std::promise<Device> chosenDevice;
    std::future<Device> chosenFuture;
    std::optional<Device> device;
    bool chosen;
    std::atomic<bool> stopping;
    std::atomic<bool> searchEnded;
    // The thread's own until it has been joined.
    std::vector<int> stations;
    std::thread thread;
};

#endif
