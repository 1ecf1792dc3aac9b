#include "platform/tuner/v4l2/v4l2tuner.h"

#include "platform/tuner/fmregion.h"
#include "platform/tuner/stationchoice.h"
#include "platform/tuner/v4l2/v4l2radio.h"
#include "platform/tuner/v4l2/v4l2stationscan.h"
#include "signal/onairstations.h"

#include <QCoreApplication>
#include <QtPlugin>

#include <chrono>
#include <cstdlib>
#include <future>
#include <iostream>
#include <vector>

// Defined by moc in v4l2tunerplugin.cpp.
extern const QStaticPlugin qt_static_plugin_V4l2TunerPlugin();

const char* const v4l2DeviceVariable = "RADIOSHOW_RADIO_DEVICE";

namespace {

// The kernel numbers radio devices from 0 to 63.
const int radioNodes = 64;

// How long after a tune begins a stepped scan reads the strength: PLL
// tuners lock within a few tens of milliseconds, and a driver that returns
// from the tune only once its tuner has locked needs no more. The 206
// channels of a 100 kHz grid take 10.3 s at that, the 102 of the odd tenths
// 5.1 s, within the scan's 15 s.
const std::chrono::milliseconds settle(50);

struct Search
{
    std::string path;
    std::shared_ptr<V4l2StationScan> scan;
};

std::future<Search> search;
Search chosen;

}

void InstallV4l2Tuner()
{
    static bool installed = false;
    if (installed)
        return;
    const std::vector<int> grid = OnAirStations::Grid(fmregion::StationsOnOddTenths());
    search = std::async(std::launch::async, [grid] {
        Search found {FindV4l2Radio(), nullptr};
        if (!found.path.empty() && stationchoice::OnAir())
            found.scan = std::make_shared<V4l2StationScan>(found.path, grid, settle);
        return found;
    });
    QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [] {
        ChosenV4l2Radio();
        chosen.scan.reset();
    });
    qRegisterStaticPluginFunction(qt_static_plugin_V4l2TunerPlugin());
    installed = true;
}

std::string FindV4l2Radio()
{
    std::vector<std::string> candidates;
    const char* named = std::getenv(v4l2DeviceVariable);
    if (named && *named) {
        candidates.emplace_back(named);
    } else {
        for (int node = 0; node < radioNodes; ++node)
            candidates.push_back("/dev/radio" + std::to_string(node));
    }
    for (const std::string& path : candidates) {
        std::string why;
        if (V4l2Radio::Open(path, &why))
            return path;
        if (!why.empty())
            std::cerr << "radioshow: " << path << " passed over: " << why << '\n';
        else if (named && *named)
            std::cerr << "radioshow: " << v4l2DeviceVariable << " names " << path
                      << ", which does not exist\n";
    }
    return std::string();
}

std::string ChosenV4l2Radio()
{
    if (search.valid())
        chosen = search.get();
    return chosen.path;
}

std::shared_ptr<V4l2StationScan> V4l2OnAirScan()
{
    ChosenV4l2Radio();
    return chosen.scan;
}
