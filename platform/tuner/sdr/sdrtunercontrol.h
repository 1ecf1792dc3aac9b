#ifndef SDRTUNERCONTROL_H
#define SDRTUNERCONTROL_H

#include "platform/sound/soundoutput.h"
#include "platform/tuner/fmtunercontrol.h"
#include "signal/audioring.h"
#include "signal/onairstations.h"
#include "signal/receiver/sdrreceiver.h"

#include <memory>

class SdrChoice;

// An FM receiver on an SDR device behind QRadioTuner. While active, a receive
// thread demodulates the tuned station into a ring of audio that the sound
// output plays, and every reportIntervalMs the control reports the strength
// the thread last measured, and whether the station is heard in stereo.
// Stopping ends the thread and the sound.
// Unless told to play the frequencies asked for exactly, it plays, for each
// frequency asked for, the station on the air that OnAirStations gives among
// those the choice found, while still reporting the frequency asked for.
// The radio needs the device from the start: a search of the band still
// running then ends there, with what it found so far.
class SdrTunerControl : public FmTunerControl
{
    Q_OBJECT
public:
    // choice: a device was chosen; it outlives the control.
    explicit SdrTunerControl(SdrChoice& choice, QObject* parent = nullptr);
    ~SdrTunerControl() override;

    void setFrequency(int hz) override;

    void start() override;
    void stop() override;

    bool isStereo() const override;
    // While the band is searched.
    bool isSearching() const override;

    QString errorString() const override;

private:
    int MeasureStrength() override;
    void ApplyVolume(int volume) override;
    void ApplyMuted(bool mute) override;
    // The station to hear for hz.
    int Heard(int hz);

    SdrReceiver::DeviceOpener openDevice;
    const double deemphasisSeconds;
    bool stereo;
    AudioRing ring;
    SoundOutput sound;
    std::unique_ptr<SdrReceiver> receiver;
    SdrChoice& choice;
    // Null where the frequencies asked for play exactly.
    std::unique_ptr<OnAirStations> stations;
    bool asked;
};

#endif
