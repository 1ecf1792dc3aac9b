#ifndef QUIETSOUNDPLUGINS_H
#define QUIETSOUNDPLUGINS_H

#include <QtGlobal>

// Qt's sound plugins give their own warnings when they find no server
// ("PulseAudioService: pa_context_connect() failed"); while one of these
// lives they are held back, and the caller's one line speaks for them.
class QuietSoundPlugins
{
public:
    QuietSoundPlugins();
    ~QuietSoundPlugins();
    QuietSoundPlugins(const QuietSoundPlugins&) = delete;
    QuietSoundPlugins& operator=(const QuietSoundPlugins&) = delete;

private:
    QtMessageHandler previous;
};

#endif
