#ifndef SOUNDTHREAD_H
#define SOUNDTHREAD_H

#include <QAudioFormat>

#include <atomic>
#include <functional>
#include <thread>

class QEventLoop;

// A thread of its own for a sound device, so that neither the GUI nor another
// device ever waits for it. It runs its body from Start() to Stop(), ahead of
// ordinary work where the system allows it: a busy machine can keep a thread
// of ordinary priority waiting longer than a queue of sound lasts. The body
// sets its device up, then runs its event loop through RunUntilStopped(),
// which returns within a few tens of milliseconds of Stop().
class SoundThread
{
public:
    explicit SoundThread(std::function<void()> body);
    // Stops the body and ends the thread.
    ~SoundThread();
    SoundThread(const SoundThread&) = delete;
    SoundThread& operator=(const SoundThread&) = delete;

    void Start();
    void Stop();
    // On the thread: runs loop until Stop() is called.
    void RunUntilStopped(QEventLoop& loop);
    // On the thread: whether Stop() has been called.
    bool Stopping() const;

    // What the show's sound devices play and record: 48 kHz stereo, 16-bit.
    static QAudioFormat Format();

private:
    std::function<void()> body;
    std::atomic<bool> stopping;
    std::thread thread;
};

#endif
