#include "platform/sound/soundcapture.h"

#include "signal/audioring.h"
#include "signal/samplesource.h"

#include <QAudioFormat>
#include <QAudioInput>
#include <QEventLoop>
#include <QTimer>
#include <QtEndian>

#include <sys/resource.h>

#include <cstdio>
#include <vector>

namespace {

// What the input may hold before it hands it over: short, so that the radio
// is heard soon after it is received.
const int bufferedMs = 20;

// How often the capture thread looks whether it is to stop.
const int stopCheckMs = 20;

const float fullScale = 32768.0f;

// As the sound output's thread: the ring it plays runs dry if the capture
// thread waits behind ordinary work longer than the ring lasts.
const int captureNiceness = -10;

QAudioFormat CaptureFormat()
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

}

SoundCapture::SoundCapture(AudioRing& ring, const QAudioDeviceInfo& device)
    : ring(ring)
    , device(device)
    , stopping(false)
    , failed(false)
{
}

SoundCapture::~SoundCapture()
{
    Stop();
}

void SoundCapture::Start()
{
    if (thread.joinable())
        return;
    stopping.store(false);
    thread = std::thread([this] { Record(); });
}

void SoundCapture::Stop()
{
    if (!thread.joinable())
        return;
    stopping.store(true);
    thread.join();
}

void SoundCapture::Fail(const char* what)
{
    if (!failed.exchange(true))
        std::fprintf(stderr, "radioshow: the radio's audio input %s %s\n",
                     device.deviceName().toLocal8Bit().constData(), what);
}

void SoundCapture::Record()
{
    // Where the system allows it; on Linux the calling thread's alone.
    setpriority(PRIO_PROCESS, 0, captureNiceness);
    QEventLoop loop;
    const QAudioFormat format = CaptureFormat();
    if (!device.isFormatSupported(format)) {
        Fail("takes no 48 kHz 16-bit stereo");
        return;
    }
    QAudioInput input(device, format);
    input.setBufferSize(format.bytesForDuration(qint64(bufferedMs) * 1000));
    QIODevice* recorded = input.start();
    if (!recorded || input.error() != QAudio::NoError) {
        Fail("does not open");
        return;
    }
    // A read may end inside a frame: its start waits for the next.
    QByteArray pending;
    std::vector<float> frames;
    QObject::connect(recorded, &QIODevice::readyRead, &loop, [&] {
        pending += recorded->readAll();
        const int bytesPerFrame = 2 * SampleSource::channels;
        const int count = pending.size() / bytesPerFrame;
        frames.resize(size_t(count) * SampleSource::channels);
        for (size_t i = 0; i < frames.size(); ++i)
            frames[i] = float(qFromLittleEndian<qint16>(pending.constData() + 2 * i)) / fullScale;
        pending.remove(0, count * bytesPerFrame);
        ring.Push(frames.data(), count);
    });
    // A device unplugged mid-show stops the input with an error.
    QObject::connect(&input, &QAudioInput::stateChanged, &loop, [this, &input](QAudio::State state) {
        if (state == QAudio::StoppedState && input.error() != QAudio::NoError)
            Fail("failed");
    });
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &loop, [this, &loop] {
        if (stopping.load())
            loop.quit();
    });
    watch.start(stopCheckMs);
    loop.exec();
    input.stop();
}
