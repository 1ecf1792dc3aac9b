#ifndef SIGNALMETER_H
#define SIGNALMETER_H

#include <complex>
#include <vector>

#include <liquid/liquid.h>

// How strongly the station comes in, from the spectrum of the samples mixed
// to put it at zero: the channel's power over the noise floor, taken as a low
// percentile of the spectrum beside the channel so that neighbouring
// stations do not count as noise. Measured every tenth of a second of input;
// 0 dB gives strength 0 and 40 dB gives 100, linear in dB.
class SignalMeter
{
public:
    // Throws std::runtime_error when liquid-dsp cannot make the spectrum.
    explicit SignalMeter(double sampleRate);
    ~SignalMeter();
    SignalMeter(const SignalMeter&) = delete;
    SignalMeter& operator=(const SignalMeter&) = delete;

    // Forgets the last measurement: for a station at offsetHz from the
    // centre of the band.
    void Retune(double offsetHz);

    void Process(const std::complex<float>* mixed, int count);

    // 0 to 100, and the signal-to-noise ratio in dB, from the last
    // measurement: 0 until the first one after Retune().
    int Strength() const;
    double SnrDb() const;

    // The signal-to-noise ratio, dB, of a channel hz from the centre of the
    // samples last measured, where they came as the device gives them
    // (Retune(0)): any channel within ReachHz() of the centre, for a search
    // of the band. 0 before the first measurement.
    double SnrDbAt(double hz);
    double ReachHz() const;

private:
    void Measure();
    double ChannelSnrDb(double channelHz);

    double sampleRate;
    double stationOffsetHz;
    unsigned int measurementSamples;
    unsigned int samplesSinceMeasurement;
    int strength;
    double snrDb;
    spgramcf spectrum;
    std::vector<float> psd;
    std::vector<float> beside;
};

#endif
