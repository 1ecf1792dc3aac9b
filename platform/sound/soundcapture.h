#ifndef SOUNDCAPTURE_H
#define SOUNDCAPTURE_H

#include "platform/sound/soundthread.h"

#include <QAudioDeviceInfo>

#include <atomic>

class AudioRing;

// Records an audio input, 48 kHz stereo 16-bit, into a ring that the sound
// output plays: the sound of a tuner whose audio is a sound card's capture
// device. The input lives on a thread of its own with its own event loop,
// so that neither the GUI nor the sound output ever waits for it, and
// records from Start() to Stop(). An input that does not open, or that stops
// with an error, leaves the ring to run dry, after one line on standard
// error, and is then Failed().
class SoundCapture
{
public:
    SoundCapture(AudioRing& ring, const QAudioDeviceInfo& device);
    SoundCapture(const SoundCapture&) = delete;
    SoundCapture& operator=(const SoundCapture&) = delete;

    void Start();
    // Returns once nothing more is written to the ring: within a few tens
    // of milliseconds.
    void Stop();
    bool Failed() const { return failed.load(); }

private:
    // The capture thread: opens the input, records until told to stop.
    void Record();
    void Fail(const char* what);

    AudioRing& ring;
    const QAudioDeviceInfo device;
    std::atomic<bool> failed;
    // Last, so that it stops before what it records into goes.
    SoundThread thread;
};

#endif
