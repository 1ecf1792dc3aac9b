#include "platform/sound/soundoutput.h"

#include "platform/sound/pulsesink.h"
#include "platform/sound/samplestream.h"
#include "platform/sound/soundthread.h"
#include "signal/samplesource.h"

#include <QAudioDeviceInfo>
#include <QAudioOutput>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>

namespace {

// What the output may hold ahead of the speaker. Pulse and ALSA add a few
// milliseconds of their own, within the 150 ms the show allows.
const int queuedMs = 100;

// A lost output is opened again every half second at first (Qt's PulseAudio
// plugin connects to the server again once, 3 s after it lost it, and its
// output opens only from then on); later tries, for a server or a device
// that comes back in its own time, are further apart.
const int soonRetryMs = 500;
const int soonRetriesForMs = 4000;
const int laterRetryMs = 2000;

// While the output is lost, the programme is taken this often.
const int unheardStepMs = 20;

// One line for the whole process, however many outputs fail.
std::atomic_flag faultReported = ATOMIC_FLAG_INIT;

int RetryMs(const QElapsedTimer& lostFor)
{
    return lostFor.elapsed() < soonRetriesForMs ? soonRetryMs : laterRetryMs;
}

// While the output is lost the programme goes on unheard, taken at the rate
// it would have played since lostFor started: it comes back as it is then,
// with nothing held back to catch up on.
void PassUnheard(QIODevice& stream, const QElapsedTimer& lostFor, qint64* framesPassed, QByteArray* unheard)
{
    const qint64 due = lostFor.nsecsElapsed() * SampleSource::sampleRate / 1000000000;
    unheard->resize(int((due - *framesPassed) * SampleStream::bytesPerFrame));
    stream.read(unheard->data(), unheard->size());
    *framesPassed = due;
}

void ReportLost()
{
    std::fprintf(stderr, "radioshow: the sound output was lost: silence until it comes back\n");
}

void ReportBack()
{
    std::fprintf(stderr, "radioshow: the sound output is back\n");
}

// The default output, playing stream; null where it does not open, with why.
std::unique_ptr<QAudioOutput> Open(QIODevice& stream, const char** why)
{
    const QAudioDeviceInfo device = QAudioDeviceInfo::defaultOutputDevice();
    const QAudioFormat format = SoundThread::Format();
    if (device.isNull()) {
        *why = "no sound output device";
        return nullptr;
    }
    if (!device.isFormatSupported(format)) {
        *why = "the sound output takes no 48 kHz 16-bit stereo";
        return nullptr;
    }
    std::unique_ptr<QAudioOutput> output(new QAudioOutput(device, format));
    output->setBufferSize(format.bytesForDuration(qint64(queuedMs) * 1000));
    output->setCategory(QStringLiteral("music"));
    output->start(&stream);
    if (output->error() != QAudio::NoError) {
        *why = "the sound output does not open";
        return nullptr;
    }
    return output;
}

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
    // The stream outlives the outputs that read it.
    SampleStream stream(source, gain);
    stream.open(QIODevice::ReadOnly);
    if (std::unique_ptr<PulseSink> sink = PulseSink::Open()) {
        PlayOnServer(stream, std::move(sink));
        return;
    }
    const char* why = nullptr;
    std::unique_ptr<QAudioOutput> output = Open(stream, &why);
    if (!output) {
        ReportFault(why);
        return;
    }
    QElapsedTimer lostFor;
    qint64 framesPassed = 0;
    QByteArray unheard;
    QTimer passing;
    passing.setInterval(unheardStepMs);
    QObject::connect(&passing, &QTimer::timeout, &loop,
                     [&] { PassUnheard(stream, lostFor, &framesPassed, &unheard); });
    QTimer retry;
    retry.setSingleShot(true);
    // A server that goes away, or a device that is removed, stops the
    // output with an error.
    const auto watch = [&](QAudioOutput* playing) {
        QObject::connect(playing, &QAudioOutput::stateChanged, &loop, [&, playing](QAudio::State state) {
            if (state != QAudio::StoppedState || playing->error() == QAudio::NoError || passing.isActive())
                return;
            ReportLost();
            lostFor.start();
            framesPassed = 0;
            passing.start();
            retry.start(soonRetryMs);
        });
    };
    // Not from within the lost output's own signal: it is deleted here.
    QObject::connect(&retry, &QTimer::timeout, &loop, [&] {
        output.reset();
        output = Open(stream, &why);
        if (!output) {
            retry.start(RetryMs(lostFor));
            return;
        }
        passing.stop();
        ReportBack();
        watch(output.get());
    });
    watch(output.get());
    thread.RunUntilStopped(loop);
    if (output)
        output->stop();
    output.reset();
}

void SoundOutput::PlayOnServer(SampleStream& stream, std::unique_ptr<PulseSink> sink)
{
    QByteArray block(SampleSource::sampleRate / 100 * SampleStream::bytesPerFrame, '\0');
    QElapsedTimer lostFor;
    qint64 framesPassed = 0;
    QByteArray unheard;
    qint64 nextTryMs = 0;
    while (!thread.Stopping()) {
        if (sink) {
            // A tenth of the queue at a time: the write returns once the
            // server has room, and the stop is seen within a block or two.
            stream.read(block.data(), block.size());
            if (sink->Write(block.constData(), size_t(block.size())))
                continue;
            ReportLost();
            sink.reset();
            lostFor.start();
            framesPassed = 0;
            nextTryMs = soonRetryMs;
            continue;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(unheardStepMs));
        PassUnheard(stream, lostFor, &framesPassed, &unheard);
        if (lostFor.elapsed() < nextTryMs)
            continue;
        sink = PulseSink::Open();
        if (sink)
            ReportBack();
        else
            nextTryMs = lostFor.elapsed() + RetryMs(lostFor);
    }
}

void SoundOutput::SetVolume(int volume)
{
    gain.SetVolume(volume);
}

void SoundOutput::SetMuted(bool muted)
{
    gain.SetMuted(muted);
}
