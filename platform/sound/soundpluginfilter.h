#ifndef SOUNDPLUGINFILTER_H
#define SOUNDPLUGINFILTER_H

// Qt's sound plugins write warnings of their own on standard error when there
// is no sound server or it goes away ("PulseAudioService: pa_context_connect()
// failed", "Stream error: Connection terminated"), on whatever thread meets
// it; the show says what matters in one line of its own instead. The filter
// drops those lines alone and hands every other message to the handler that
// was there before it.
namespace soundpluginfilter {

// Once, on the main thread, before any other thread runs: a message handler
// is the whole process's, and another thread may be writing through it.
void Install();

}

#endif
