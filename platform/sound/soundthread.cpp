#include "platform/sound/soundthread.h"

#include "signal/samplesource.h"

#include <QEventLoop>
#include <QTimer>

#include <sys/resource.h>

namespace {

// How often the thread looks whether it is to stop.
const int stopCheckMs = 20;

// Ahead of ordinary work, behind the sound server (PulseAudio asks for -11).
// The system grants it to root and to users whose RLIMIT_NICE permits, as
// audio groups often do; elsewhere the thread stays as it is.
const int soundNiceness = -10;

}

SoundThread::SoundThread(std::function<void()> body)
    : body(std::move(body))
    , stopping(false)
{
}

SoundThread::~SoundThread()
{
    Stop();
}

void SoundThread::Start()
{
    if (thread.joinable())
        return;
    stopping.store(false);
    thread = std::thread([this] {
        // On Linux this sets the calling thread's niceness alone.
        setpriority(PRIO_PROCESS, 0, soundNiceness);
        body();
    });
}

void SoundThread::Stop()
{
    if (!thread.joinable())
        return;
    stopping.store(true);
    thread.join();
}

void SoundThread::RunUntilStopped(QEventLoop& loop)
{
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &loop, [this, &loop] {
        if (stopping.load())
            loop.quit();
    });
    watch.start(stopCheckMs);
    loop.exec();
}

bool SoundThread::Stopping() const
{
    return stopping.load();
}

QAudioFormat SoundThread::Format()
{
    QAudioFormat format;
    format.setSampleRate(SampleSource::sampleRate);
    format.setChannelCount(SampleSource::channels);
    format.setSampleSize(16);
    format.setSampleType(QAudioFormat::SignedInt);
    format.setByteOrder(QAudioFormat::LittleEndian);
    format.setCodec(QStringLiteral("audio/pcm"));
    return format;
}
