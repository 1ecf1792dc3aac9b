#include "platform/tuner/sdr/sdrchoice.h"

#include "platform/tuner/sdr/deemphasischoice.h"
#include "signal/receiver/fmreceivechain.h"
#include "signal/receiver/soapydevice.h"
#include "signal/receiver/soapysearch.h"

#include <cstdlib>
#include <iostream>
#include <stdexcept>

SdrChoice::SdrChoice()
    : recordingNamed(false)
    , decided(false)
    , chosen(false)
{
    const char* value = std::getenv(IqRecording::variable);
    if (value && *value) {
        std::string why;
        recordingNamed = IqRecording::ParseSetting(value, &recording, &why);
        if (!recordingNamed)
            std::cerr << "radioshow: " << IqRecording::variable << " ignored: " << why << '\n';
    }
    if (!recordingNamed && SoapyDevice::ModulesInstalled())
        search = std::make_unique<SoapySearch>();
}

SdrChoice::~SdrChoice() = default;

bool SdrChoice::Possible() const
{
    return recordingNamed || search;
}

bool SdrChoice::Chosen()
{
    if (decided)
        return chosen;
    decided = true;
    double rate = recording.sampleRate;
    if (search) {
        std::string why;
        chosen = search->Wait(&receiver, &rate, &why);
        search.reset();
        if (!chosen && !why.empty())
            std::cerr << "radioshow: no SDR device opens (" << why << ")\n";
    } else {
        chosen = recordingNamed;
    }
    if (!chosen)
        return false;
    // Made here once, so that a chain that cannot be made leaves the stand-in
    // playing rather than a silent SDR tuner.
    try {
        FmReceiveChain(rate, deemphasischoice::Choose());
    } catch (const std::runtime_error& fault) {
        std::cerr << "radioshow: the SDR device cannot be received: " << fault.what() << '\n';
        chosen = false;
    }
    return chosen;
}

SdrReceiver::DeviceOpener SdrChoice::Opener() const
{
    if (recordingNamed)
        return [recording = recording](std::string*) -> std::unique_ptr<IqDevice> {
            return std::make_unique<IqRecording>(recording);
        };
    return [receiver = receiver](std::string* why) -> std::unique_ptr<IqDevice> {
        return SoapyDevice::Open(receiver, why);
    };
}
