/*
 * Plays a recording of 8-bit unsigned I/Q byte pairs as if it were the receiver, at the
 * recording's own pace. Read works out how many samples are due since its first call, sleeps until
 * a whole block is due or the timeout passes, and takes that many pairs through ReadBytes, which
 * loops the file. Fail sets a flag that every later Read sees, so a broken recording prints one
 * line and then only sleeps and returns 0. ParseSetting checks the text form of a Setting before
 * the constructor opens its file.
 */
#include "signal/receiver/iqrecording.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <thread>

namespace {

const double highestCentreHz = 10e9;
// Behind by more than this (a stalled machine), the recording skips ahead
// instead of racing to catch up.
const double longestCatchUpSeconds = 0.25;

// Accepts only text that is wholly a finite number: "2.4e6" gives 2400000, while "", "2.4M" and
// "inf" fail.
bool ParseHz(const std::string& text, double* hz)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    *hz = std::strtod(text.c_str(), &end);
    return errno == 0 && end == text.c_str() + text.size() && std::isfinite(*hz);
}

}

const char* const IqRecording::variable = "RADIOSHOW_SDR_RECORDING";

bool IqRecording::ParseSetting(const std::string& value, Setting* setting, std::string* why)
{
    // Splits at the last two commas, so the path may hold commas itself: "a,b.iq,100e6,2.4e6"
    // gives the path "a,b.iq".
    const size_t rateComma = value.rfind(',');
    const size_t centreComma = rateComma == std::string::npos || rateComma == 0
        ? std::string::npos
        : value.rfind(',', rateComma - 1);
    if (centreComma == std::string::npos || centreComma == 0) {
        *why = "expected <file>,<centre Hz>,<sample rate Hz>";
        return false;
    }
    setting->path = value.substr(0, centreComma);
    if (!ParseHz(value.substr(centreComma + 1, rateComma - centreComma - 1), &setting->centreHz)
        || !ParseHz(value.substr(rateComma + 1), &setting->sampleRate)) {
        *why = "the centre frequency and the sample rate must be numbers in Hz";
        return false;
    }
    if (setting->centreHz <= 0 || setting->centreHz > highestCentreHz
        || setting->sampleRate < IqDevice::lowestRate || setting->sampleRate > IqDevice::highestRate) {
        *why = "the centre frequency must lie in 0..10 GHz and the sample rate in 200 kHz..20 MHz";
        return false;
    }
    return true;
}

IqRecording::IqRecording(const Setting& setting)
    : setting(setting)
    , file(std::fopen(setting.path.c_str(), "rb"))
    , failed(false)
    , oddLengthReported(false)
    , bytesThisPass(0)
    , delivered(0)
    , started(false)
{
    if (!file)
        Fail(std::string("cannot be opened: ") + std::strerror(errno));
}

IqRecording::~IqRecording()
{
    if (file)
        std::fclose(file);
}

double IqRecording::SampleRate() const
{
    return setting.sampleRate;
}

bool IqRecording::Tune(double, double* centreHz)
{
    *centreHz = setting.centreHz;
    return true;
}

int IqRecording::Read(std::complex<float>* samples, int count, int timeoutMs)
{
    using namespace std::chrono;
    const auto timeout = milliseconds(std::max(timeoutMs, 0));
    if (failed || count <= 0) {
        std::this_thread::sleep_for(timeout);
        return 0;
    }
    auto now = steady_clock::now();
    if (!started) {
        started = true;
        start = now;
    }
    // Samples that should have gone out by now less those that did: at 2.4 Msps, 0.1 s after the
    // start with 200000 delivered, 40000 are due.
    auto due = [&] { return duration<double>(now - start).count() * setting.sampleRate - delivered; };
    // Moves the start so that exactly count samples are due now, dropping the backlog instead of
    // sending it in a burst.
    if (due() > longestCatchUpSeconds * setting.sampleRate)
        start = now
            - duration_cast<steady_clock::duration>(
                    duration<double>((delivered + count) / setting.sampleRate));
    // Too few due: sleeps until count would be, but never beyond the timeout, and then takes
    // whatever is due by then.
    if (due() < count) {
        const auto wait = duration<double>((count - due()) / setting.sampleRate);
        std::this_thread::sleep_for(std::min<duration<double>>(wait, timeout));
        now = steady_clock::now();
    }
    // The clamp keeps a negative due at 0 and never lets the read overrun the caller's count.
    const int wanted = static_cast<int>(std::clamp(due(), 0.0, double(count)));
    bytes.resize(2 * static_cast<size_t>(wanted));
    const int got = static_cast<int>(ReadBytes(bytes.data(), bytes.size()) / 2);
    for (int i = 0; i < got; ++i)
        samples[i]
            = std::complex<float>((bytes[2 * i] - 127.5f) / 127.5f, (bytes[2 * i + 1] - 127.5f) / 127.5f);
    delivered += got;
    return got;
}

// Reads count bytes (an even number), starting over at the end of the file.
// Returns fewer only once the recording has failed.
size_t IqRecording::ReadBytes(unsigned char* into, size_t count)
{
    size_t filled = 0;
    while (filled < count && !failed) {
        const size_t got = std::fread(into + filled, 1, count - filled, file);
        filled += got;
        bytesThisPass += got;
        if (filled == count)
            break;
        if (std::ferror(file)) {
            Fail("can no longer be read");
            break;
        }
        // Under two bytes this pass at the end means the file is empty or has shrunk; rewinding
        // again would loop forever.
        if (bytesThisPass < 2) {
            Fail(delivered > 0 || filled >= 2 ? "no longer holds samples" : "holds no samples");
            break;
        }
        if (bytesThisPass % 2 == 1) {
            --filled;
            if (!oddLengthReported)
                std::cerr << "radioshow: the SDR recording " << setting.path
                          << " ends in half a sample, which is skipped\n";
            oddLengthReported = true;
        }
        bytesThisPass = 0;
        std::rewind(file);
    }
    // Rounds down to whole samples, so a failure midway never leaves half of one.
    return filled - filled % 2;
}

void IqRecording::Fail(const std::string& why)
{
    failed = true;
    std::cerr << "radioshow: the SDR recording " << setting.path << ' ' << why << '\n';
}
