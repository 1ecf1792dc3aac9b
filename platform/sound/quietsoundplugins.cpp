#include "platform/sound/quietsoundplugins.h"

namespace {

void Drop(QtMsgType, const QMessageLogContext&, const QString&)
{
}

}

QuietSoundPlugins::QuietSoundPlugins()
    : previous(qInstallMessageHandler(Drop))
{
}

QuietSoundPlugins::~QuietSoundPlugins()
{
    qInstallMessageHandler(previous);
}
