#include "platform/tuner/v4l2/v4l2tuner.h"

#include "platform/tuner/v4l2/v4l2radio.h"

#include <QCoreApplication>
#include <QtPlugin>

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

std::future<std::string> search;
std::string chosen;

}

void InstallV4l2Tuner()
{
    static bool installed = false;
    if (installed)
        return;
    search = std::async(std::launch::async, FindV4l2Radio);
    QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [] { ChosenV4l2Radio(); });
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
    return chosen;
}
