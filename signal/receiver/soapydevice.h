#ifndef SOAPYDEVICE_H
#define SOAPYDEVICE_H

#include "signal/receiver/iqdevice.h"

#include <SoapySDR/Types.hpp>

#include <chrono>
#include <memory>
#include <string>

namespace SoapySDR {
class Device;
class Stream;
}

// A software-defined radio receiver that SoapySDR drives: whatever stick its
// installed modules support (RTL2832U, HackRF, Airspy, SDRplay, LimeSDR,
// PlutoSDR...). It streams near the rate asked for with automatic gain and tunes a
// quarter of the sample rate above the station, so that the receiver's DC
// spike stays out of the channel (closer where the rate is under 400 kHz).
//
// Not everything SoapySDR lists is a radio: its audio module lists sound
// cards (a microphone, a monitor of the speakers), its remote module servers
// that may never answer. Only radio receivers that open and offer a usable
// rate count.
class SoapyDevice : public IqDevice
{
public:
    // Whether any SoapySDR module is installed: a look at the module folders,
    // without loading any.
    static bool ModulesInstalled();

    // The rates asked for: enough for one station, and for as much of the
    // band at a time as a stick delivers without losing samples, to search
    // it in few hops.
    static constexpr double receivingRate = 1.024e6;
    static constexpr double searchingRate = 2.4e6;

    // Searches the modules for the first radio receiver that opens with a
    // usable rate, skipping sound cards and remote servers, and gives its
    // arguments and the rate it streams at. Where receivers were listed but
    // none opens, firstFault says why the first did not. Loading the modules
    // lets them print to standard error as they please, and may take a second
    // or more: SoapySearch runs this in a process of its own.
    static bool Find(SoapySDR::Kwargs* found, double* sampleRate, std::string* firstFault);

    // The receiver with these arguments, streaming at preferredRate where it
    // offers it, else at the nearest rate it offers above, else its highest;
    // null, with why, when it does not open.
    static std::unique_ptr<SoapyDevice> Open(const SoapySDR::Kwargs& args, std::string* why,
                                             double preferredRate = receivingRate);

    ~SoapyDevice() override;
    SoapyDevice(const SoapyDevice&) = delete;
    SoapyDevice& operator=(const SoapyDevice&) = delete;

    double SampleRate() const override;
    bool Tune(double stationHz, double* centreHz) override;
    int Read(std::complex<float>* samples, int count, int timeoutMs) override;
    // After a second without samples: a stick pulled out delivers nothing
    // more through this handle, even once it is back.
    bool Lost() const override;

private:
    SoapyDevice(SoapySDR::Device* device, SoapySDR::Stream* stream, double sampleRate);

    SoapySDR::Device* device;
    SoapySDR::Stream* stream;
    double sampleRate;
    std::chrono::steady_clock::time_point lastSamples;
};

#endif
