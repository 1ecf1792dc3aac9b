#ifndef SDRTUNER_H
#define SDRTUNER_H

class QObject;
class QRadioTunerControl;
class SdrChoice;

// Makes the SDR tuner the radio service where the choice may hold an SDR
// device, and returns whether it did; the tuners made from then on use that
// choice. The radio service waits for the
// choice when it is first asked for; where there is no device, the service's
// control is the stand-in's. Call once, after the application object exists
// and before InstallStandInTuner(), so that it comes before the stand-in (a
// radio plugin of the system still comes before both); the choice must
// outlive every tuner.
bool InstallSdrTuner(SdrChoice& choice);

// The SDR tuner's control where the choice installed has a device, else the
// stand-in's: what its plugin makes, and what a tuner ahead of it falls back
// to. GUI thread.
QRadioTunerControl* MakeSdrControl(QObject* parent);

#endif
