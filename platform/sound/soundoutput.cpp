#include "platform/sound/soundoutput.h"

#include "platform/sound/samplestream.h"
#include "platform/sound/soundthread.h"
#include "signal/samplesource.h"

#include <QAudioDeviceInfo>
#include <QAudioOutput>
#include <QEventLoop>

#include <atomic>
#include <cstdio>
#include <memory>

namespace {

// What the output may hold ahead of the speaker. Pulse and ALSA add a few
// milliseconds of their own, within the 150 ms the show allows.
const int queuedMs = 100;

// One line for the whole process, however many outputs fail.
std::atomic_flag faultReported = ATOMIC_FLAG_INIT;

}

SoundOutput::SoundOutput(SampleSource& source)
    : source(source)
    , thread([this] { Play(); })
{
}

void SoundOutput::ReportFault(const char* what)
{
    if (!faultReported.test_and_set())
        std::fprintf(stderr, "radioshow: %s: the radio plays silently\n", what);
}

void SoundOutput::Start()
{
    thread.Start();
}

void SoundOutput::Stop()
{
    thread.Stop();
}

void SoundOutput::Play()
{
    // Qt gives the thread an event dispatcher of its own: the output's
    // timers run here, whatever the GUI thread does.
    QEventLoop loop;
    // The stream outlives the output that reads it.
    SampleStream stream(source, gain);
    stream.open(QIODevice::ReadOnly);
    std::unique_ptr<QAudioOutput> output;
    {
        const QAudioDeviceInfo device = QAudioDeviceInfo::defaultOutputDevice();
        const QAudioFormat format = SoundThread::Format();
        if (device.isNull()) {
            ReportFault("no sound output device");
            return;
        }
        if (!device.isFormatSupported(format)) {
            ReportFault("the sound output takes no 48 kHz 16-bit stereo");
            return;
        }
        output.reset(new QAudioOutput(device, format));
        output->setBufferSize(format.bytesForDuration(qint64(queuedMs) * 1000));
        output->setCategory(QStringLiteral("music"));
        output->start(&stream);
        if (output->error() != QAudio::NoError) {
            ReportFault("the sound output does not open");
            return;
        }
    }
    // A server that goes away mid-show stops the output with an error.
    QObject::connect(output.get(), &QAudioOutput::stateChanged, &loop, [&output](QAudio::State state) {
        if (state == QAudio::StoppedState && output->error() != QAudio::NoError)
            ReportFault("the sound output failed");
    });
    thread.RunUntilStopped(loop);
    output->stop();
}

void SoundOutput::SetVolume(int volume)
{
    gain.SetVolume(volume);
}

void SoundOutput::SetMuted(bool muted)
{
    gain.SetMuted(muted);
}
