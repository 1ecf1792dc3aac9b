#include "platform/tuner/sdr/sdrchoice.h"

#include "platform/tuner/fmregion.h"
#include "platform/tuner/sdr/deemphasischoice.h"
#include "platform/tuner/stationchoice.h"
#include "signal/onairstations.h"
#include "signal/receiver/bandscan.h"
#include "signal/receiver/fmreceivechain.h"
#include "signal/receiver/soapydevice.h"
#include "signal/receiver/soapysearch.h"

#include <cstdlib>
#include <iostream>
#include <stdexcept>

SdrChoice::SdrChoice()
    : recordingNamed(false)
    , onAir(stationchoice::OnAir())
    , possible(false)
    , chosenFuture(chosenDevice.get_future())
    , chosen(false)
    , stopping(false)
    , searchEnded(false)
{
    const char* value = std::getenv(IqRecording::variable);
    if (value && *value) {
        std::string why;
        recordingNamed = IqRecording::ParseSetting(value, &recording, &why);
        if (!recordingNamed)
            std::cerr << "radioshow: " << IqRecording::variable << " ignored: " << why << '\n';
    }
    std::unique_ptr<SoapySearch> search;
    if (!recordingNamed && SoapyDevice::ModulesInstalled())
        search = std::make_unique<SoapySearch>();
    possible = recordingNamed || search;
    if (possible)
        thread = std::thread(&SdrChoice::Search, this, std::move(search), fmregion::StationsOnOddTenths());
}

SdrChoice::~SdrChoice()
{
    stopping.store(true);
    if (thread.joinable())
        thread.join();
}

void SdrChoice::Search(std::unique_ptr<SoapySearch> search, bool oddTenths)
{
    Device found;
    if (search) {
        found.found = search->Wait(&found.receiver, &found.sampleRate, &found.why, stopping);
        search.reset();
    } else {
        found.found = true;
        found.sampleRate = recording.sampleRate;
    }
    const bool searchBand = found.found && onAir && !stopping.load();
    const SoapySDR::Kwargs receiver = found.receiver;
    chosenDevice.set_value(std::move(found));
    std::string why;
    const std::unique_ptr<IqDevice> device = !searchBand ? nullptr
        : recordingNamed
        ? std::make_unique<IqRecording>(recording)
        : std::unique_ptr<IqDevice>(SoapyDevice::Open(receiver, &why, SoapyDevice::searchingRate));
    if (device)
        for (const BandScan::Station& station :
             BandScan::Find(*device, OnAirStations::Grid(oddTenths), stopping))
            stations.push_back(station.hz);
    searchEnded.store(true);
}

bool SdrChoice::Possible() const
{
    return possible;
}

bool SdrChoice::Chosen()
{
    if (!possible || device)
        return chosen;
    device = chosenFuture.get();
    chosen = device->found;
    if (!chosen) {
        if (!device->why.empty())
            std::cerr << "radioshow: no SDR device opens (" << device->why << ")\n";
        return false;
    }
    // Made here once, so that a chain that cannot be made leaves the stand-in
    // playing rather than a silent SDR tuner.
    try {
        FmReceiveChain(device->sampleRate, deemphasischoice::Choose());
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
    return [receiver = device->receiver](std::string* why) -> std::unique_ptr<IqDevice> {
        return SoapyDevice::Open(receiver, why);
    };
}

std::optional<std::vector<int>> SdrChoice::StationsOnAir()
{
    if (!onAir)
        return std::nullopt;
    stopping.store(true);
    if (thread.joinable())
        thread.join();
    return stations;
}

bool SdrChoice::Searching() const
{
    return possible && onAir && !searchEnded.load();
}
