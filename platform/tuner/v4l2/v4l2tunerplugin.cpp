// moc emits the static plugin's entry point, qt_static_plugin_V4l2TunerPlugin(),
// only when QT_STATICPLUGIN is defined before qplugin.h is first read; the moc
// output is therefore compiled here, below the definition.
#define QT_STATICPLUGIN

#include "platform/tuner/v4l2/v4l2tunerplugin.h"

#include "platform/tuner/sdr/sdrtuner.h"
#include "platform/tuner/v4l2/v4l2tuner.h"
#include "platform/tuner/v4l2/v4l2tunercontrol.h"

V4l2TunerPlugin::V4l2TunerPlugin()
    : TunerPlugin([](QObject* parent) -> QRadioTunerControl* {
        const std::string path = ChosenV4l2Radio();
        if (!path.empty())
            return new V4l2TunerControl(path, V4l2OnAirScan(), parent);
        return MakeSdrControl(parent);
    })
{
}

#include "moc_v4l2tunerplugin.cpp"
