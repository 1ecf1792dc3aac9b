#ifndef SDRCHOICE_H
#define SDRCHOICE_H

#include "signal/receiver/iqrecording.h"
#include "signal/receiver/sdrreceiver.h"

#include <SoapySDR/Types.hpp>

#include <memory>

class SoapySearch;

// Which SDR device the SDR tuner receives from: the IQ recording named in
// RADIOSHOW_SDR_RECORDING, else a receiver of an installed SoapySDR module.
// The search for a receiver starts when the choice is made, in a process of
// its own (see SoapySearch): make the choice before the program starts any
// thread, and keep it for as long as tuners may be made. Used from the GUI
// thread; the receive threads get a copy of what was chosen.
class SdrChoice
{
public:
    SdrChoice();
    ~SdrChoice();
    SdrChoice(const SdrChoice&) = delete;
    SdrChoice& operator=(const SdrChoice&) = delete;

    // Whether an SDR device may be there at all: a recording, or modules to
    // search. Does not wait.
    bool Possible() const;

    // Whether there is a device to receive from, with a receive chain that
    // runs at its rate; waits for the search. Where a receiver was listed
    // but does not open, or no chain can be made, one line on standard error
    // says so.
    bool Chosen();

    // Opens the device chosen: for the receive thread.
    SdrReceiver::DeviceOpener Opener() const;

private:
    bool recordingNamed;
    IqRecording::Setting recording;
    std::unique_ptr<SoapySearch> search;
    bool decided;
    bool chosen;
    SoapySDR::Kwargs receiver;
};

#endif
