#ifndef V4L2TUNER_H
#define V4L2TUNER_H

#include <memory>
#include <string>

class V4l2StationScan;

// The variable that names the one V4L2 radio device to use.
extern const char* const v4l2DeviceVariable;

// Makes the V4L2 tuner the radio service, ahead of the SDR and the stand-in:
// a hardware tuner has its own antenna and demodulator. The search for a
// device (the path in RADIOSHOW_RADIO_DEVICE, else /dev/radio0 to
// /dev/radio63 in order) starts here on a thread of its own, so that it
// holds nothing up; the radio service waits for it when it is first asked
// for, and where it found no FM receiver the service's control is the one
// the SDR tuner would make. On the receiver found, unless RADIOSHOW_STATIONS
// asks for the list, the search then starts the scan of what is on the air
// (in the region's grid), which the end of the application object stops.
// Call once, after the application object exists and before
// InstallSdrTuner().
void InstallV4l2Tuner();

// The first FM receiver among the candidates, or empty: each device passed
// over that exists gets one line on standard error.
std::string FindV4l2Radio();

// The device the search chose, or empty. Waits for the search. GUI thread.
std::string ChosenV4l2Radio();

// The scan the search started on that device, running or ended; null where
// there is none. Waits for the search. GUI thread.
std::shared_ptr<V4l2StationScan> V4l2OnAirScan();

#endif
