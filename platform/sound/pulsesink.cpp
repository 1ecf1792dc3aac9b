#include "platform/sound/pulsesink.h"

#include "signal/samplesource.h"

#include <pulse/simple.h>

#include <cstdint>

namespace {

const int queuedMs = 100;
const std::uint32_t bytesPerFrame = SampleSource::channels * 2;

}

std::unique_ptr<PulseSink> PulseSink::Open()
{
    const pa_sample_spec format {PA_SAMPLE_S16LE, SampleSource::sampleRate, SampleSource::channels};
    // The server's defaults, but for how much it holds ahead of the speaker.
    pa_buffer_attr buffer;
    buffer.maxlength = std::uint32_t(-1);
    buffer.tlength = std::uint32_t(SampleSource::sampleRate / 1000 * queuedMs) * bytesPerFrame;
    buffer.prebuf = std::uint32_t(-1);
    buffer.minreq = std::uint32_t(-1);
    buffer.fragsize = std::uint32_t(-1);
    int error = 0;
    pa_simple* stream = pa_simple_new(nullptr, "radioshow", PA_STREAM_PLAYBACK, nullptr, "radio", &format,
                                      nullptr, &buffer, &error);
    return stream ? std::unique_ptr<PulseSink>(new PulseSink(stream)) : nullptr;
}

PulseSink::PulseSink(pa_simple* stream)
    : stream(stream)
{
}

PulseSink::~PulseSink()
{
    pa_simple_free(stream);
}

bool PulseSink::Write(const char* frames, std::size_t bytes)
{
    int error = 0;
    return pa_simple_write(stream, frames, bytes, &error) == 0;
}
