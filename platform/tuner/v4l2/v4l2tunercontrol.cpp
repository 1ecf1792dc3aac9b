#include "platform/tuner/v4l2/v4l2tunercontrol.h"

#include "platform/tuner/stationchoice.h"
#include "platform/tuner/v4l2/capturechoice.h"
#include "platform/tuner/v4l2/v4l2radio.h"
#include "platform/tuner/v4l2/v4l2stationscan.h"
#include "signal/onairstations.h"

#include <QtGlobal>

#include <chrono>
#include <cstdio>

namespace {

// The input hands over 20 ms at a time, the sound output takes up to 80 ms
// at once, and on a busy machine the input's data was seen to arrive 80 ms
// late: the ring starts playing at 200 ms, which leaves some 120 ms to spare
// when a block is taken. More than 300 ms waiting means the input's clock
// runs ahead of the output's, and the oldest goes so that the radio stays
// prompt.
const int ringFrames = 16384;
const int primingFrames = 9600;
const int mostHeldFrames = 14400;
const int fullVolume = 100;
// How often the device thread, waiting for the scan, looks whether it is
// closing: the longest a close then waits for it.
const std::chrono::milliseconds scanWatch(50);

}

V4l2TunerControl::V4l2TunerControl(const std::string& path, std::shared_ptr<V4l2StationScan> scan,
                                   QObject* parent)
    : FmTunerControl(parent)
    , path(path)
    , scan(std::move(scan))
    , stereo(false)
    , ring(ringFrames, primingFrames, mostHeldFrames)
    , sound(ring)
{
    reportsChangesOnly = true;
    const QAudioDeviceInfo input = capturechoice::ForRadio(path);
    if (!input.isNull())
        capture.reset(new SoundCapture(ring, input));
    sound.SetVolume(volume());
    shared.volume = DeviceVolume(volume());
    thread = std::thread([this] { Drive(); });
}

V4l2TunerControl::~V4l2TunerControl()
{
    stop();
    Ask([](Shared& asked) { asked.closing = true; });
    thread.join();
}

template <typename Change> void V4l2TunerControl::Ask(Change change)
{
    {
        const std::lock_guard<std::mutex> held(lock);
        change(shared);
        shared.changed = true;
    }
    wake.notify_one();
}

void V4l2TunerControl::setFrequency(int hz)
{
    const int bounded = qBound(int(bandStartHz), hz, int(bandEndHz));
    Ask([bounded](Shared& asked) {
        asked.hz = bounded;
        asked.hzAsked = true;
    });
    if (bounded != frequency()) {
        SetTunedFrequency(bounded);
        emit frequencyChanged(bounded);
    }
}

void V4l2TunerControl::start()
{
    if (state() == QRadioTuner::ActiveState)
        return;
    // The tuner cannot scan and play at once, and the press wants it playing:
    // a scan still running ends here with what it has found, and the
    // stations it missed are not heard.
    if (scan)
        scan->Stop();
    Ask([](Shared& asked) { asked.active = true; });
    if (capture) {
        // Neither the capture nor the output runs: what an earlier run left
        // would be stale.
        ring.Clear();
        capture->Start();
        sound.Start();
    }
    SetState(QRadioTuner::ActiveState);
    Report();
    reportTimer.start();
}

void V4l2TunerControl::stop()
{
    if (state() == QRadioTuner::StoppedState)
        return;
    reportTimer.stop();
    if (capture) {
        capture->Stop();
        sound.Stop();
    }
    Ask([](Shared& asked) {
        asked.active = false;
        asked.strength = 0;
        asked.stereo = false;
    });
    SetState(QRadioTuner::StoppedState);
    if (stereo) {
        stereo = false;
        emit stereoStatusChanged(false);
    }
}

bool V4l2TunerControl::isStereo() const
{
    return stereo;
}

QString V4l2TunerControl::errorString() const
{
    return error() == QRadioTuner::OutOfRangeError
        ? QStringLiteral("the V4L2 tuner receives the FM band only")
        : QString();
}

// The frequency the tuner took and the stereo indication ride on the
// strength's report.
int V4l2TunerControl::MeasureStrength()
{
    DropFailedCapture();
    int strength;
    bool nowStereo;
    int tunedHz = -1;
    {
        const std::lock_guard<std::mutex> held(lock);
        strength = shared.strength;
        nowStereo = shared.stereo;
        if (shared.answeredHz == shared.hz)
            tunedHz = shared.tunedHz;
    }
    if (tunedHz > 0 && tunedHz != frequency()) {
        SetTunedFrequency(tunedHz);
        emit frequencyChanged(tunedHz);
    }
    if (nowStereo != stereo) {
        stereo = nowStereo;
        emit stereoStatusChanged(stereo);
    }
    return strength;
}

void V4l2TunerControl::ApplyVolume(int volume)
{
    sound.SetVolume(volume);
    const int deviceVolume = DeviceVolume(volume);
    Ask([deviceVolume](Shared& asked) { asked.volume = deviceVolume; });
}

void V4l2TunerControl::ApplyMuted(bool mute)
{
    sound.SetMuted(mute);
    Ask([mute](Shared& asked) { asked.muted = mute; });
}

int V4l2TunerControl::DeviceVolume(int volume) const
{
    return capture ? fullVolume : volume;
}

void V4l2TunerControl::DropFailedCapture()
{
    if (!capture || !capture->Failed())
        return;
    capture.reset();
    sound.Stop();
    const int deviceVolume = DeviceVolume(volume());
    Ask([deviceVolume](Shared& asked) { asked.volume = deviceVolume; });
}

void V4l2TunerControl::Drive()
{
    // The scan has the device until it ends.
    OnAirStations stations;
    if (scan) {
        while (!scan->Ended(scanWatch)) {
            const std::lock_guard<std::mutex> held(lock);
            if (shared.closing)
                return;
        }
        stations.SetFound(scan->Found());
    }
    std::string why;
    const std::unique_ptr<V4l2Radio> radio = V4l2Radio::Open(path, &why);
    if (!radio) {
        std::fprintf(stderr, "radioshow: the FM tuner %s no longer opens (%s): the radio is silent\n",
                     path.c_str(), why.empty() ? "it has gone" : why.c_str());
        return;
    }
    // What the device was last given; -1 where it was given nothing yet.
    int givenHz = -1;
    int givenVolume = -1;
    int givenSilence = -1;
    bool refusalTold = false;
    bool goneTold = false;
    bool foundTold = false;
    std::unique_lock<std::mutex> held(lock);
    for (;;) {
        const Shared asked = shared;
        shared.changed = false;
        held.unlock();
        if (asked.active && !foundTold) {
            stationchoice::ReportFound(stations.Found());
            foundTold = true;
        }
        int tunedHz = -1;
        if (asked.active && asked.hz != givenHz) {
            const int station = asked.hzAsked ? stations.StationFor(asked.hz) : asked.hz;
            tunedHz = radio->Tune(station);
            // The radio hears another station in place of the one it asked
            // for, and goes on asking for its own.
            if (tunedHz > 0 && station != asked.hz)
                tunedHz = asked.hz;
            givenHz = asked.hz;
        }
        if (asked.active && asked.volume != givenVolume) {
            radio->SetVolume(asked.volume);
            givenVolume = asked.volume;
        }
        // Tuned before it is heard, so that the press brings the station
        // and not whatever the tuner held before.
        const bool silent = !asked.active || asked.muted || asked.closing;
        if (int(silent) != givenSilence) {
            // A tuner without a mute control is silenced by its volume.
            if (!radio->SetMuted(silent) && !radio->Gone())
                radio->SetVolume(silent ? 0 : asked.volume);
            givenSilence = silent;
        }
        int strength = 0;
        bool heardStereo = false;
        if (asked.active && !radio->Receive(&strength, &heardStereo)) {
            strength = 0;
            heardStereo = false;
        }
        if (radio->Gone() && !goneTold) {
            Complain(*radio);
            goneTold = refusalTold = true;
        } else if (!radio->Failure().empty() && !refusalTold) {
            Complain(*radio);
            refusalTold = true;
        }
        held.lock();
        if (tunedHz > 0) {
            shared.tunedHz = tunedHz;
            shared.answeredHz = asked.hz;
        }
        if (shared.active) {
            shared.strength = strength;
            shared.stereo = heardStereo;
        }
        if (asked.closing)
            return;
        wake.wait_for(held, std::chrono::milliseconds(reportIntervalMs), [this] { return shared.changed; });
    }
}

void V4l2TunerControl::Complain(const V4l2Radio& radio)
{
    if (radio.Gone())
        std::fprintf(stderr, "radioshow: the FM tuner %s has gone (%s): the radio is silent\n", path.c_str(),
                     radio.Failure().c_str());
    else
        std::fprintf(stderr, "radioshow: the FM tuner %s refused %s\n", path.c_str(),
                     radio.Failure().c_str());
}
