#ifndef SOUNDOUTPUT_H
#define SOUNDOUTPUT_H

#include "platform/sound/soundthread.h"
#include "signal/gainramp.h"

#include <memory>

class PulseSink;
class SampleSource;
class SampleStream;

// Plays a sample source, 48 kHz stereo, with at most about 100 ms of sound
// queued ahead: on the sound server where one answers (see PulseSink), else
// on the system's default sound output through QAudioOutput in pull mode.
// The output lives on a thread of its own (with an event loop of its own for
// Qt's), so that no frame of the GUI, however slow, can starve it: the
// source is rendered on that thread. The thread plays from Start() to Stop();
// volume, mute and the stop cross to it as atomic values, and volume and mute
// glide (see GainRamp). Where there is no sound device or no sound server at
// the start the sound is dropped silently, after one line on standard error
// for the whole process. An output that stops with an error mid-show (its
// server went away, its device was removed) is opened again on the same
// thread until it plays, the tries at most 2 s apart; meanwhile the source
// goes on unheard at the real-time rate, so that the sound comes back to the
// programme as it is then. One line on standard error when the sound is lost,
// one when it is back.
class SoundOutput
{
public:
    explicit SoundOutput(SampleSource& source);
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    void Start();
    // Returns once the output no longer pulls from the source: within a few
    // tens of milliseconds.
    void Stop();
    void SetVolume(int volume); // 0..100
    void SetMuted(bool muted);

private:
    // The sound thread: sets the output up, plays until told to stop.
    void Play();
    // Plays through the sound server itself, as long as one answers.
    void PlayOnServer(SampleStream& stream, std::unique_ptr<PulseSink> sink);
    static void ReportFault(const char* what);

    SampleSource& source;
    GainRamp gain;
    // Last, so that it stops before what it plays from goes.
    SoundThread thread;
};

#endif
