#ifndef PULSESINK_H
#define PULSESINK_H

#include <cstddef>
#include <memory>

struct pa_simple;

// A playback stream on the sound server (PulseAudio, or PipeWire's server
// for PulseAudio clients) through libpulse's simple API: 48 kHz stereo,
// 16-bit, at most about 100 ms queued ahead. Each stream is a connection of
// its own, so a server that was restarted is reached again by the next one;
// Qt's plugin connects again only once, 3 s after it lost its server.
class PulseSink
{
public:
    // Null when no server answers.
    static std::unique_ptr<PulseSink> Open();
    ~PulseSink();
    PulseSink(const PulseSink&) = delete;
    PulseSink& operator=(const PulseSink&) = delete;

    // Queues the frames, waiting until the server has room for them; false
    // once the server has gone.
    bool Write(const char* frames, std::size_t bytes);

private:
    explicit PulseSink(pa_simple* stream);

    pa_simple* const stream;
};

#endif
