#ifndef IQDEVICE_H
#define IQDEVICE_H

#include <complex>

// Where complex baseband samples come from: an SDR receiver, or a recording
// of one played back as if it were the receiver. Used by the receive thread
// only. A device that fails delivers no samples, after one line on standard
// error from it or from the receiver: the show goes on in silence.
class IqDevice
{
public:
    // The sample rates a device may deliver: an FM channel must fit into
    // the band, and beyond 20 Msps no stick delivers and the chain is too
    // costly.
    static constexpr double lowestRate = 200e3;
    static constexpr double highestRate = 20e6;

    virtual ~IqDevice() = default;

    // Complex samples per second that Read() delivers.
    virtual double SampleRate() const = 0;

    // Tunes the device for a station at stationHz and returns the frequency
    // that now sits at the centre of the samples, or false when the device
    // cannot receive there.
    virtual bool Tune(double stationHz, double* centreHz) = 0;

    // Fills up to count samples, waiting at most timeoutMs for them, and
    // returns how many it filled: 0 when none came in that time.
    virtual int Read(std::complex<float>* samples, int count, int timeoutMs) = 0;

    // Whether the device has gone away and may come back: the receiver then
    // lets it go and opens it anew.
    virtual bool Lost() const { return false; }
};

#endif
