#include "platform/tuner/sdr/sdrtunercontrol.h"

#include "platform/tuner/sdr/deemphasischoice.h"
#include "platform/tuner/sdr/sdrchoice.h"
#include "platform/tuner/stationchoice.h"

#include <QtGlobal>

namespace {

// At least a fifth of a second of audio (the ring rounds it up to 16384
// frames, about a third): enough to bridge the receive thread's reads and
// the sound output's pulls, little enough to keep the radio prompt.
const int ringFrames = 9600;

}

SdrTunerControl::SdrTunerControl(SdrChoice& choice, QObject* parent)
    : FmTunerControl(parent)
    , openDevice(choice.Opener())
    , deemphasisSeconds(deemphasischoice::Choose())
    , stereo(false)
    , ring(ringFrames)
    , sound(ring)
    , choice(choice)
    , asked(false)
{
    sound.SetVolume(volume());
}

SdrTunerControl::~SdrTunerControl()
{
    stop();
}

int SdrTunerControl::Heard(int hz)
{
    // Before the radio asks for a frequency, the band's start is no step of
    // its list.
    return stations && asked ? stations->StationFor(hz) : hz;
}

void SdrTunerControl::setFrequency(int hz)
{
    const int bounded = qBound(int(bandStartHz), hz, int(bandEndHz));
    if (bounded != frequency()) {
        SetTunedFrequency(bounded);
        emit frequencyChanged(bounded);
    }
    asked = true;
    if (receiver)
        receiver->Tune(Heard(bounded));
}

void SdrTunerControl::start()
{
    if (state() == QRadioTuner::ActiveState)
        return;
    // Neither the receive thread nor the sound output runs yet: the ring can
    // drop what an earlier run left in it.
    ring.Clear();
    if (!stations) {
        if (std::optional<std::vector<int>> found = choice.StationsOnAir()) {
            stations = std::make_unique<OnAirStations>();
            stations->SetFound(std::move(*found));
            stationchoice::ReportFound(stations->Found());
        }
    }
    receiver.reset(new SdrReceiver(openDevice, ring, Heard(frequency()), deemphasisSeconds));
    sound.Start();
    SetState(QRadioTuner::ActiveState);
    Report();
    reportTimer.start();
}

void SdrTunerControl::stop()
{
    if (state() == QRadioTuner::StoppedState)
        return;
    reportTimer.stop();
    sound.Stop();
    receiver.reset();
    SetState(QRadioTuner::StoppedState);
    if (stereo) {
        stereo = false;
        emit stereoStatusChanged(false);
    }
}

bool SdrTunerControl::isSearching() const
{
    return choice.Searching();
}

bool SdrTunerControl::isStereo() const
{
    return stereo;
}

QString SdrTunerControl::errorString() const
{
    return error() == QRadioTuner::OutOfRangeError ? QStringLiteral("the SDR tuner receives the FM band only")
                                                   : QString();
}

// The stereo indication rides on the strength's report.
int SdrTunerControl::MeasureStrength()
{
    const bool nowStereo = receiver && receiver->IsStereo();
    if (nowStereo != stereo) {
        stereo = nowStereo;
        emit stereoStatusChanged(stereo);
    }
    return receiver ? receiver->Strength() : 0;
}

void SdrTunerControl::ApplyVolume(int volume)
{
    sound.SetVolume(volume);
}

void SdrTunerControl::ApplyMuted(bool mute)
{
    sound.SetMuted(mute);
}
