#ifndef V4L2RADIO_H
#define V4L2RADIO_H

#include <memory>
#include <string>

// An FM receiver of the kernel's V4L2 radio interface (/dev/radioN), through
// its first tuner, with plain open and ioctl: libv4l2 adds nothing for radio
// devices. Frequencies cross in hertz; the tuner's own unit (62.5 kHz, or
// 62.5 Hz or 1 Hz where the tuner says so) stays inside. A call the device
// refuses is reported by the failure it leaves; one that fails with ENODEV
// or EIO means the device has gone (unplugged) and every later call fails at
// once. One thread at a time.
class V4l2Radio
{
public:
    // Opens path when it is a radio receiver whose tuner covers the FM band;
    // else null, with why it is not, or with why left empty where path does
    // not exist at all.
    static std::unique_ptr<V4l2Radio> Open(const std::string& path, std::string* why);
    ~V4l2Radio();
    V4l2Radio(const V4l2Radio&) = delete;
    V4l2Radio& operator=(const V4l2Radio&) = delete;

    // Tunes to hz, to the nearest unit of the tuner. Returns the frequency
    // the tuner reads back afterwards, Hz, or -1 when either call fails.
    int Tune(int hz);

    // Whether the tuner seeks stations itself (VIDIOC_S_HW_FREQ_SEEK).
    bool Seeks() const { return seeks; }
    // Seeks upward from the frequency tuned, by spacingHz (the tuner takes
    // the nearest spacing it has), towards the band's end where the tuner
    // can stop there, else round to its start. Returns the frequency the
    // tuner reads back at the station found, Hz; 0 when it found none, -1
    // when a call fails.
    int SeekUp(int spacingHz);

    // The strength of the station tuned, 0 to 100, and whether the tuner
    // hears it in stereo; false when the tuner cannot be read.
    bool Receive(int* strength, bool* stereo);

    // Mute and volume (0 to 100) through the device's own controls; false
    // where it has no such control or refuses.
    bool SetMuted(bool mute);
    bool SetVolume(int volume);

    bool Gone() const { return gone; }
    // What the last call that failed was and why, for one line of error.
    const std::string& Failure() const { return failure; }

private:
    struct Control
    {
        bool present = false;
        int minimum = 0;
        int maximum = 0;
        int step = 1;
    };

    V4l2Radio(int descriptor, long long unitNumerator, long long unitDenominator);
    bool Call(unsigned long request, void* argument, const char* name);
    // The frequency the tuner reads back, Hz, or -1.
    int Tuned();
    Control Query(unsigned id);
    bool Set(unsigned id, int value);

    const int descriptor;
    // The tuner's unit, hertz as a fraction: 62500/1, 125/2 or 1/1.
    const long long unitNumerator;
    const long long unitDenominator;
    Control mute;
    Control volume;
    bool seeks;
    bool seekWraps;
    bool gone;
    // The error number of the last call that failed.
    int error;
    std::string failure;
};

#endif
