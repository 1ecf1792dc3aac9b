// A V4L2 FM receiver, and optionally a transmitter, that a test preloads
// (LD_PRELOAD) into a program: opening the paths the variables below name
// gives a descriptor of /dev/null that this library answers the kernel's
// radio ioctls on, with its structures and error codes. Everything else goes
// to the C library.
//   RADIOSHOW_FAKE_RADIO        the receiver's path
//   RADIOSHOW_FAKE_RADIO_UNIT   62.5kHz (the default), 62.5Hz or 1Hz
//   RADIOSHOW_FAKE_RADIO_BAND   japan: 76 to 90 MHz instead of 87.5 to 108
//   RADIOSHOW_FAKE_TRANSMITTER  a transmitter's path
//   RADIOSHOW_FAKE_RADIO_GONE   a file that, once it exists, unplugs both
//   RADIOSHOW_FAKE_RADIO_SEEK   1: the receiver seeks stations itself
//                               (VIDIOC_S_HW_FREQ_SEEK), stopping at the band's
//                               end or wrapping round, with a spacing of 50,
//                               100 or 200 kHz
//   RADIOSHOW_FAKE_RADIO_LOG    a file that gets a line for each frequency,
//                               mute and volume the receiver is given, and
//                               for each seek (its spacing)
// Stations: 102.8 MHz at full strength in stereo, 93.3 MHz at a fifth in
// mono, 106.2 MHz at half in stereo, each heard at a quarter of that (mono)
// on the channels beside it, up to 150 kHz off; nothing elsewhere. A seek
// stops only on a station's own channel, as a tuner that checks its
// frequency error does.
#include <linux/videodev2.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum Kind { none, receiver, transmitter };

struct Station
{
    long long hz;
    int signal;
    bool stereo;
};
const Station stations[] = {{102800000, 65535, true}, {93300000, 13107, false}, {106200000, 32768, true}};

std::mutex lock;
Kind kinds[1024];
long long tunedHz = 87500000;

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool Seeks()
{
    return Variable("RADIOSHOW_FAKE_RADIO_SEEK") == "1";
}

// The station on hz's own channel, or null.
const Station* StationOn(long long hz)
{
    for (const Station& station : stations) {
        if (std::llabs(station.hz - hz) < 50000)
            return &station;
    }
    return nullptr;
}

bool Unplugged()
{
    return access(Variable("RADIOSHOW_FAKE_RADIO_GONE").c_str(), F_OK) == 0;
}

Kind KindOf(const char* path)
{
    if (!path || Unplugged())
        return none;
    if (Variable("RADIOSHOW_FAKE_RADIO") == path)
        return receiver;
    return Variable("RADIOSHOW_FAKE_TRANSMITTER") == path ? transmitter : none;
}

void Log(const char* what, long long value)
{
    if (FILE* log = std::fopen(Variable("RADIOSHOW_FAKE_RADIO_LOG").c_str(), "a")) {
        std::fprintf(log, "%s %lld\n", what, value);
        std::fclose(log);
    }
}

// The unit as hertz numerator and denominator, and the tuner's flag for it.
void Unit(long long* numerator, long long* denominator, unsigned* flag)
{
    const std::string unit = Variable("RADIOSHOW_FAKE_RADIO_UNIT");
    *numerator = unit == "1Hz" ? 1 : unit == "62.5Hz" ? 125 : 62500;
    *denominator = unit == "62.5Hz" ? 2 : 1;
    *flag = unit == "1Hz"  ? V4L2_TUNER_CAP_1HZ | V4L2_TUNER_CAP_LOW
        : unit == "62.5Hz" ? V4L2_TUNER_CAP_LOW
                           : 0;
}

int Answer(Kind kind, unsigned long request, void* argument)
{
    if (kind == none)
        return ENODEV;
    long long numerator, denominator;
    unsigned unitFlag;
    Unit(&numerator, &denominator, &unitFlag);
    if (request == VIDIOC_QUERYCAP) {
        auto* capability = static_cast<v4l2_capability*>(argument);
        *capability = v4l2_capability {};
        std::strcpy(reinterpret_cast<char*>(capability->driver), "fakeradio");
        capability->device_caps = V4L2_CAP_RADIO | (kind == receiver ? V4L2_CAP_TUNER : V4L2_CAP_MODULATOR)
            | (kind == receiver && Seeks() ? V4L2_CAP_HW_FREQ_SEEK : 0);
        capability->capabilities = capability->device_caps | V4L2_CAP_DEVICE_CAPS;
        return 0;
    }
    if (kind == transmitter)
        return ENOTTY;
    if (request == VIDIOC_G_TUNER) {
        auto* tuner = static_cast<v4l2_tuner*>(argument);
        if (tuner->index != 0)
            return EINVAL;
        *tuner = v4l2_tuner {};
        tuner->type = V4L2_TUNER_RADIO;
        tuner->capability = unitFlag | V4L2_TUNER_CAP_STEREO
            | (Seeks() ? V4L2_TUNER_CAP_HWSEEK_BOUNDED | V4L2_TUNER_CAP_HWSEEK_WRAP : 0);
        const bool japan = Variable("RADIOSHOW_FAKE_RADIO_BAND") == "japan";
        tuner->rangelow = unsigned((japan ? 76000000 : 87500000) * denominator / numerator);
        tuner->rangehigh = unsigned((japan ? 90000000 : 108000000) * denominator / numerator);
        tuner->rxsubchans = V4L2_TUNER_SUB_MONO;
        if (const Station* station = StationOn(tunedHz)) {
            tuner->signal = station->signal;
            tuner->rxsubchans |= station->stereo ? V4L2_TUNER_SUB_STEREO : 0;
        }
        for (const Station& station : stations) {
            if (!tuner->signal && std::llabs(station.hz - tunedHz) < 150000)
                tuner->signal = station.signal / 4;
        }
        return 0;
    }
    if (request == VIDIOC_S_HW_FREQ_SEEK) {
        if (!Seeks())
            return ENOTTY;
        const auto* seek = static_cast<const v4l2_hw_freq_seek*>(argument);
        const bool japan = Variable("RADIOSHOW_FAKE_RADIO_BAND") == "japan";
        const long long low = japan ? 76000000 : 87500000;
        const long long high = japan ? 90000000 : 108000000;
        // The band's own limits only (no V4L2_TUNER_CAP_HWSEEK_PROG_LIM).
        if (seek->tuner != 0 || seek->type != V4L2_TUNER_RADIO
            || (seek->rangelow && seek->rangelow * numerator / denominator != low)
            || (seek->rangehigh && seek->rangehigh * numerator / denominator != high))
            return EINVAL;
        const long long spacings[] = {50000, 100000, 200000};
        long long spacing = 100000;
        if (seek->spacing) {
            for (const long long offered : spacings) {
                if (std::llabs(offered - seek->spacing) < std::llabs(spacing - seek->spacing))
                    spacing = offered;
            }
        }
        Log("seek", spacing);
        const long long from = std::min(std::max(tunedHz, low), high);
        const long long step = seek->seek_upward ? spacing : -spacing;
        bool wrapped = false;
        for (long long hz = from + step;; hz += step) {
            if (hz > high || hz < low) {
                if (!seek->wrap_around || wrapped)
                    return ENODATA;
                wrapped = true;
                hz = seek->seek_upward ? low : high;
            }
            if (wrapped && (seek->seek_upward ? hz >= from : hz <= from))
                return ENODATA;
            if (StationOn(hz)) {
                // Where the tuner's unit lets it be.
                tunedHz = (hz * denominator + numerator / 2) / numerator * numerator / denominator;
                return 0;
            }
        }
    }
    if (request == VIDIOC_S_FREQUENCY || request == VIDIOC_G_FREQUENCY) {
        auto* frequency = static_cast<v4l2_frequency*>(argument);
        if (frequency->tuner != 0)
            return EINVAL;
        if (request == VIDIOC_G_FREQUENCY) {
            frequency->type = V4L2_TUNER_RADIO;
            frequency->frequency = unsigned(tunedHz * denominator / numerator);
            return 0;
        }
        if (frequency->type != V4L2_TUNER_RADIO)
            return EINVAL;
        Log("frequency", frequency->frequency);
        tunedHz = frequency->frequency * numerator / denominator;
        return 0;
    }
    if (request == VIDIOC_QUERYCTRL) {
        auto* query = static_cast<v4l2_queryctrl*>(argument);
        const bool mute = query->id == V4L2_CID_AUDIO_MUTE;
        if (!mute && query->id != V4L2_CID_AUDIO_VOLUME)
            return EINVAL;
        query->type = mute ? V4L2_CTRL_TYPE_BOOLEAN : V4L2_CTRL_TYPE_INTEGER;
        query->minimum = 0;
        query->maximum = mute ? 1 : 15;
        query->step = 1;
        query->flags = 0;
        return 0;
    }
    if (request == VIDIOC_S_CTRL) {
        auto* control = static_cast<v4l2_control*>(argument);
        const bool mute = control->id == V4L2_CID_AUDIO_MUTE;
        if ((!mute && control->id != V4L2_CID_AUDIO_VOLUME) || control->value < 0
            || control->value > (mute ? 1 : 15))
            return EINVAL;
        Log(mute ? "mute" : "volume", control->value);
        return 0;
    }
    return ENOTTY;
}

template <typename Function> Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

int OpenFake(const char* path, int flags, int (*real)(const char*, int, ...), mode_t mode)
{
    const Kind kind = KindOf(path);
    if (kind == none)
        return real(path, flags, mode);
    const int descriptor = real("/dev/null", O_RDWR | (flags & O_CLOEXEC));
    const std::lock_guard<std::mutex> held(lock);
    if (descriptor >= 0 && descriptor < 1024)
        kinds[descriptor] = kind;
    return descriptor;
}

mode_t ModeOf(int flags, va_list arguments)
{
    return flags & (O_CREAT | O_TMPFILE) ? va_arg(arguments, mode_t) : 0;
}

}

extern "C" {

int open(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    return OpenFake(path, flags, Next<int (*)(const char*, int, ...)>("open"), mode);
}

int open64(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    return OpenFake(path, flags, Next<int (*)(const char*, int, ...)>("open64"), mode);
}

int openat(int folder, const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    if (KindOf(path) != none)
        return open(path, flags, mode);
    return Next<int (*)(int, const char*, int, ...)>("openat")(folder, path, flags, mode);
}

int close(int descriptor)
{
    {
        const std::lock_guard<std::mutex> held(lock);
        if (descriptor >= 0 && descriptor < 1024)
            kinds[descriptor] = none;
    }
    return Next<int (*)(int)>("close")(descriptor);
}

int ioctl(int descriptor, unsigned long request, ...)
{
    va_list arguments;
    va_start(arguments, request);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    Kind kind = none;
    {
        const std::lock_guard<std::mutex> held(lock);
        if (descriptor >= 0 && descriptor < 1024)
            kind = kinds[descriptor];
    }
    if (kind == none)
        return Next<int (*)(int, unsigned long, ...)>("ioctl")(descriptor, request, argument);
    const std::lock_guard<std::mutex> held(lock);
    const int error = Answer(Unplugged() ? none : kind, request, argument);
    errno = error;
    return error ? -1 : 0;
}
}
