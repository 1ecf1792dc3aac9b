#ifndef STANDINS_H
#define STANDINS_H

#include <QString>

class SdrChoice;

// Our own back ends for the devices the system offers none for, each
// installed only where no back end of the system's own works. Motion sensors:
// the kernel's accelerometer under iioDevices (with the rotation sensor Qt's
// generic plugin computes from it), or else a stand-in steered by the mouse
// pointer. An FM tuner: a hardware tuner of the kernel's V4L2 radio
// interface, else an SDR device where one is present, or else a stand-in
// that plays a synthesised broadcast, the SDR device being the one sdr
// chose. Call once, after the application object exists; sdr must outlive
// every tuner.
void InstallStandIns(SdrChoice& sdr, const QString& iioDevices = QStringLiteral("/sys/bus/iio/devices"));

#endif
