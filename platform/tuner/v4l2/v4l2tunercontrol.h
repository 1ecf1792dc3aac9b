#ifndef V4L2TUNERCONTROL_H
#define V4L2TUNERCONTROL_H

#include "platform/sound/soundcapture.h"
#include "platform/sound/soundoutput.h"
#include "platform/tuner/fmtunercontrol.h"
#include "signal/audioring.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class V4l2Radio;
class V4l2StationScan;

// A hardware FM tuner of the kernel's V4L2 radio interface behind QRadioTuner.
// The device is driven from a thread of its own, since a tuner may take a
// while to settle on a frequency and the GUI must not wait for it: the
// thread tunes what was asked, sets mute and volume, and every
// reportIntervalMs reads the strength and stereo that the control then
// reports. The tuner is muted whenever the radio is not active, and last of
// all before the device is closed, so that no tuner plays on after the show.
// A device that goes away mid-show leaves the radio silent at strength 0,
// after one line on standard error.
// Given the scan of what is on the air, the device thread opens the device
// once the scan has ended (start() ends it), and the tuner plays, for each
// frequency asked, the station OnAirStations chooses, while the control
// reports the frequency asked and the strength of the station heard;
// without one it plays the frequencies asked.
// Where the tuner's sound is an audio input (see capturechoice.h), the show
// records it while the radio is active and plays it through its own sound
// output, with the listener's volume applied there and the device's own
// volume full; an input that fails hands the volume back to the device.
class V4l2TunerControl : public FmTunerControl
{
    Q_OBJECT
public:
    // scan: null where the frequencies asked are heard as they are.
    V4l2TunerControl(const std::string& path, std::shared_ptr<V4l2StationScan> scan,
                     QObject* parent = nullptr);
    ~V4l2TunerControl() override;

    void setFrequency(int hz) override;

    void start() override;
    void stop() override;

    bool isStereo() const override;

    QString errorString() const override;

private:
    // What the GUI asks of the device, and what the device last answered.
    struct Shared
    {
        bool active = false;
        int hz = bandStartHz;
        // Whether hz was asked for, rather than the band's start a tuner
        // started before any frequency plays as it is.
        bool hzAsked = false;
        int volume = 0;
        bool muted = false;
        bool closing = false;
        bool changed = false;
        // Asked and answered.
        int tunedHz = -1;
        int answeredHz = -1;
        int strength = 0;
        bool stereo = false;
    };

    int MeasureStrength() override;
    void ApplyVolume(int volume) override;
    void ApplyMuted(bool mute) override;

    // Changes what is asked and wakes the device thread.
    template <typename Change> void Ask(Change change);
    // The device thread, from construction to destruction.
    void Drive();
    void Complain(const V4l2Radio& radio);
    // The volume the device itself is given: full where the show applies
    // the listener's volume to the recorded sound.
    int DeviceVolume(int volume) const;
    void DropFailedCapture();

    const std::string path;
    const std::shared_ptr<V4l2StationScan> scan;
    bool stereo;
    std::mutex lock;
    std::condition_variable wake;
    Shared shared;
    std::thread thread;
    AudioRing ring;
    SoundOutput sound;
    // Null where the tuner is heard through its own hardware path.
    std::unique_ptr<SoundCapture> capture;
};

#endif
