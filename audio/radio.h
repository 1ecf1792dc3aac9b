#ifndef RADIO_H
#define RADIO_H

#include <QObject>

class QRadioTuner;

extern const int channel_freqs[20];
extern const float channel_metas[20];
extern const int channel_fixes[20];

// The FM radio: twenty fixed stations stepped through in order, and the
// tuner's signal strength turned into the show's noise value.
class Radio : public QObject
{
    Q_OBJECT
public:
    Radio();
    ~Radio() override;

    // The show's own switch, which prints each change: on starts a tuner
    // (Activate) unless there is one already, off stops and drops it. Asking
    // for the state the radio is already in does nothing and prints nothing.
    void Switch(bool enable);
    // Makes, configures and starts a new tuner, then steps to the next
    // station: a new radio plays the table's second station first. It
    // leaves IsOn() alone: only Switch() marks the radio on.
    void Activate();
    // On to the next of the twenty stations, the first after the last. A
    // running tuner follows at once; without one only the station moves.
    void Shuffle();
    // The show's noise value: the tuner's last strength and the station's
    // fixed correction, averaged.
    int GetNoise() const;
    // The station's flag, 0 or 1, which changes what the show draws.
    int GetSuperNoise() const;
    // Stops and drops the tuner without switching the radio off, for the
    // show's end: deleting a tuner does not stop it, and no radio may play
    // on after the show. As IsOn() stays true, Switch(true) brings no tuner
    // back until Switch(false) has come first.
    void ForceOff();
    // Turns nothing on: the radio comes on through Switch(true) only.
    void ForceOn();
    // Volume (0 to 100) and frequency for the running tuner. Without one the
    // volume is lost; a frequency holds, either way, until the next station.
    void SetVolume(int volume);
    void Tune(int hz);

    bool IsOn() const { return on; }
    int Channel() const { return channel; }
    int Frequency() const { return frequency; }
    QRadioTuner* Tuner() const { return tuner; }

public slots:
    void SetNoise(int strength);

private:
    bool on;
    int frequency;
    int noise;
    int channel;
    QRadioTuner* tuner;
};

#endif
