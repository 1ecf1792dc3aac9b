#include "platform/tuner/v4l2/v4l2radio.h"

#include "platform/tuner/fmtunercontrol.h"

#include <linux/videodev2.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

const long long strongestSignal = 65535;

int Ask(int descriptor, unsigned long request, void* argument)
{
    int result;
    do
        result = ioctl(descriptor, request, argument);
    while (result < 0 && errno == EINTR);
    return result;
}

bool Covers(long long low, long long high, long long numerator, long long denominator)
{
    return low * numerator <= FmTunerControl::bandStartHz * denominator
        && high * numerator >= FmTunerControl::bandEndHz * denominator;
}

// Some tuners offer several bands (Japan's, the wide one, the usual one) and
// answer for the one chosen in their tuner's range: any band will do.
bool OffersFmBand(int descriptor, const v4l2_tuner& tuner, long long numerator, long long denominator)
{
    if (Covers(tuner.rangelow, tuner.rangehigh, numerator, denominator))
        return true;
    if (!(tuner.capability & V4L2_TUNER_CAP_FREQ_BANDS))
        return false;
    // A driver that never says EINVAL must not keep the search going.
    const unsigned mostBands = 64;
    for (unsigned index = 0; index < mostBands; ++index) {
        v4l2_frequency_band band {};
        band.tuner = 0;
        band.type = V4L2_TUNER_RADIO;
        band.index = index;
        if (Ask(descriptor, VIDIOC_ENUM_FREQ_BANDS, &band) < 0)
            return false;
        if (band.modulation & V4L2_BAND_MODULATION_FM
            && Covers(band.rangelow, band.rangehigh, numerator, denominator))
            return true;
    }
    return false;
}

// Why the open device is no FM receiver, or empty when it is one.
std::string Unfit(int descriptor, v4l2_tuner* tuner, unsigned* caps, long long* numerator,
                  long long* denominator)
{
    v4l2_capability capability {};
    if (Ask(descriptor, VIDIOC_QUERYCAP, &capability) < 0)
        return std::string("no V4L2 device (VIDIOC_QUERYCAP: ") + std::strerror(errno) + ")";
    *caps = capability.capabilities & V4L2_CAP_DEVICE_CAPS ? capability.device_caps : capability.capabilities;
    if (*caps & V4L2_CAP_MODULATOR && !(*caps & V4L2_CAP_TUNER))
        return "a radio transmitter, not a receiver";
    if (!(*caps & V4L2_CAP_RADIO) || !(*caps & V4L2_CAP_TUNER))
        return "not a radio receiver";
    tuner->index = 0;
    if (Ask(descriptor, VIDIOC_G_TUNER, tuner) < 0)
        return std::string("its tuner does not answer (VIDIOC_G_TUNER: ") + std::strerror(errno) + ")";
    if (tuner->type != V4L2_TUNER_RADIO)
        return "its tuner is not a radio tuner";
    if (tuner->capability & V4L2_TUNER_CAP_1HZ) {
        *numerator = 1;
        *denominator = 1;
    } else if (tuner->capability & V4L2_TUNER_CAP_LOW) {
        *numerator = 125;
        *denominator = 2;
    } else {
        *numerator = 62500;
        *denominator = 1;
    }
    if (!OffersFmBand(descriptor, *tuner, *numerator, *denominator))
        return "its tuner does not cover the FM band, 87.5 to 108 MHz";
    return std::string();
}

}

std::unique_ptr<V4l2Radio> V4l2Radio::Open(const std::string& path, std::string* why)
{
    why->clear();
    const int descriptor = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (descriptor < 0) {
        if (errno != ENOENT)
            *why = std::strerror(errno);
        return nullptr;
    }
    v4l2_tuner tuner {};
    unsigned caps = 0;
    long long numerator = 0;
    long long denominator = 0;
    *why = Unfit(descriptor, &tuner, &caps, &numerator, &denominator);
    if (!why->empty()) {
        close(descriptor);
        return nullptr;
    }
    std::unique_ptr<V4l2Radio> radio(new V4l2Radio(descriptor, numerator, denominator));
    radio->seeks = caps & V4L2_CAP_HW_FREQ_SEEK;
    // A tuner that says it can only wrap round refuses a seek that stops at
    // the band's end; one that says neither predates the flags and stops.
    radio->seekWraps = tuner.capability & V4L2_TUNER_CAP_HWSEEK_WRAP
        && !(tuner.capability & V4L2_TUNER_CAP_HWSEEK_BOUNDED);
    radio->mute = radio->Query(V4L2_CID_AUDIO_MUTE);
    radio->volume = radio->Query(V4L2_CID_AUDIO_VOLUME);
    return radio;
}

V4l2Radio::V4l2Radio(int descriptor, long long unitNumerator, long long unitDenominator)
    : descriptor(descriptor)
    , unitNumerator(unitNumerator)
    , unitDenominator(unitDenominator)
    , seeks(false)
    , seekWraps(false)
    , gone(false)
    , error(0)
{
}

V4l2Radio::~V4l2Radio()
{
    close(descriptor);
}

bool V4l2Radio::Call(unsigned long request, void* argument, const char* name)
{
    if (gone)
        return false;
    if (Ask(descriptor, request, argument) == 0)
        return true;
    error = errno;
    gone = error == ENODEV || error == EIO;
    failure = std::string(name) + ": " + std::strerror(error);
    return false;
}

int V4l2Radio::Tune(int hz)
{
    v4l2_frequency frequency {};
    frequency.tuner = 0;
    frequency.type = V4L2_TUNER_RADIO;
    frequency.frequency = unsigned((hz * unitDenominator + unitNumerator / 2) / unitNumerator);
    if (!Call(VIDIOC_S_FREQUENCY, &frequency, "VIDIOC_S_FREQUENCY"))
        return -1;
    return Tuned();
}

int V4l2Radio::SeekUp(int spacingHz)
{
    v4l2_hw_freq_seek seek {};
    seek.tuner = 0;
    seek.type = V4L2_TUNER_RADIO;
    seek.seek_upward = 1;
    seek.wrap_around = seekWraps;
    seek.spacing = unsigned(spacingHz);
    // rangelow and rangehigh 0: the band the tuner is on. A tuner without
    // V4L2_TUNER_CAP_HWSEEK_PROG_LIM takes only one of its bands exactly,
    // and the FM band need not be one of them; what the seek finds beyond
    // it is the caller's to leave.
    if (!Call(VIDIOC_S_HW_FREQ_SEEK, &seek, "VIDIOC_S_HW_FREQ_SEEK"))
        return error == ENODATA ? 0 : -1;
    return Tuned();
}

int V4l2Radio::Tuned()
{
    v4l2_frequency frequency {};
    frequency.tuner = 0;
    if (!Call(VIDIOC_G_FREQUENCY, &frequency, "VIDIOC_G_FREQUENCY"))
        return -1;
    const long long readBack = (frequency.frequency * unitNumerator + unitDenominator / 2) / unitDenominator;
    // A frequency no int holds is no FM frequency: it counts as a refusal.
    if (readBack > 0x7fffffff) {
        failure = "VIDIOC_G_FREQUENCY: a frequency out of any band";
        return -1;
    }
    return int(readBack);
}

bool V4l2Radio::Receive(int* strength, bool* stereo)
{
    v4l2_tuner tuner {};
    tuner.index = 0;
    if (!Call(VIDIOC_G_TUNER, &tuner, "VIDIOC_G_TUNER"))
        return false;
    const long long signal = std::clamp<long long>(tuner.signal, 0, strongestSignal);
    *strength = int((signal * 100 + strongestSignal / 2) / strongestSignal);
    *stereo = tuner.rxsubchans & V4L2_TUNER_SUB_STEREO;
    return true;
}

V4l2Radio::Control V4l2Radio::Query(unsigned id)
{
    v4l2_queryctrl query {};
    query.id = id;
    Control control;
    if (Ask(descriptor, VIDIOC_QUERYCTRL, &query) < 0 || query.flags & V4L2_CTRL_FLAG_DISABLED
        || query.maximum < query.minimum)
        return control;
    control.present = true;
    control.minimum = query.minimum;
    control.maximum = query.maximum;
    control.step = std::max(1, query.step);
    return control;
}

bool V4l2Radio::Set(unsigned id, int value)
{
    v4l2_control control {};
    control.id = id;
    control.value = value;
    return Call(VIDIOC_S_CTRL, &control, "VIDIOC_S_CTRL");
}

bool V4l2Radio::SetMuted(bool muted)
{
    return mute.present && Set(V4L2_CID_AUDIO_MUTE, muted ? 1 : 0);
}

bool V4l2Radio::SetVolume(int level)
{
    if (!volume.present)
        return false;
    const long long span = (long long)volume.maximum - volume.minimum;
    const long long steps = std::llround(span * std::clamp(level, 0, 100) / 100.0 / volume.step);
    return Set(V4L2_CID_AUDIO_VOLUME,
               int(std::min<long long>(volume.minimum + steps * volume.step, volume.maximum)));
}
