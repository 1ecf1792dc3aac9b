#include "platform/sound/soundcapture.h"

#include "platform/sound/soundthread.h"
#include "signal/audioring.h"
#include "signal/samplesource.h"

#include <QAudioInput>
#include <QEventLoop>
#include <QtEndian>

#include <cstdio>
#include <vector>

namespace {

// What the input may hold before it hands it over: short, so that the radio
// is heard soon after it is received.
const int bufferedMs = 20;

const float fullScale = 32768.0f;

}

SoundCapture::SoundCapture(AudioRing& ring, const QAudioDeviceInfo& device)
    : ring(ring)
    , device(device)
    , failed(false)
    , thread([this] { Record(); })
{
}

void SoundCapture::Start()
{
    thread.Start();
}

void SoundCapture::Stop()
{
    thread.Stop();
}

void SoundCapture::Fail(const char* what)
{
    if (!failed.exchange(true))
        std::fprintf(stderr, "radioshow: the radio's audio input %s %s\n",
                     device.deviceName().toLocal8Bit().constData(), what);
}

void SoundCapture::Record()
{
    QEventLoop loop;
    const QAudioFormat format = SoundThread::Format();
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
    thread.RunUntilStopped(loop);
    input.stop();
}
