#include "platform/sound/soundpluginfilter.h"

#include <QString>
#include <QtGlobal>

namespace {

// How each line of Qt 5.15's PulseAudio and ALSA plugins begins.
const char* const pluginLineStarts[] = {
    "PulseAudioService: ",
    "QAudioOutput",
    "QAudioInput",
    "QPulseAudioOutput::",
    "Stream error: ",
    "Got a buffer underflow!",
    "Got a buffer overflow!",
    "Failed to get server information: ",
    "Failed to get sink information: ",
    "pa_stream_",
    "Unknown pulse audio channel mapping definition:",
    "Channel map doesn't match sample ",
    "no alsa devices available",
};

QtMessageHandler previous = nullptr;

// A QString streamed into qWarning() arrives in quotes.
bool FromSoundPlugin(const QString& message)
{
    const QStringRef text = message.midRef(message.startsWith(QLatin1Char('"')) ? 1 : 0);
    for (const char* start : pluginLineStarts) {
        if (text.startsWith(QLatin1String(start)))
            return true;
    }
    return false;
}

void Filter(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!FromSoundPlugin(message))
        previous(type, context, message);
}

}

namespace soundpluginfilter {

void Install()
{
    if (!previous)
        previous = qInstallMessageHandler(Filter);
}

}
