#include "platform/tuner/sdr/sdrtuner.h"

#include "platform/tuner/sdr/sdrchoice.h"
#include "platform/tuner/sdr/sdrtunercontrol.h"
#include "platform/tuner/standin/standintuner.h"

#include <QtPlugin>

// Defined by moc in sdrtunerplugin.cpp.
extern const QStaticPlugin qt_static_plugin_SdrTunerPlugin();

namespace {

// Set on the GUI thread, before the plugin makes a control.
SdrChoice* installed = nullptr;

}

bool InstallSdrTuner(SdrChoice& choice)
{
    if (!choice.Possible())
        return false;
    installed = &choice;
    // QtMultimedia lists the static plugins in the order they were
    // registered, and takes the first that offers the radio service.
    static bool registered = false;
    if (!registered)
        qRegisterStaticPluginFunction(qt_static_plugin_SdrTunerPlugin());
    registered = true;
    return true;
}

QRadioTunerControl* MakeSdrControl(QObject* parent)
{
    if (installed && installed->Chosen())
        return new SdrTunerControl(*installed, parent);
    return MakeStandInControl(parent);
}
