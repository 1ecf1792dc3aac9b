/*
 * A radio tuner control for tests that appends each command as text to a list the caller owns, and
 * keeps band, frequency, volume, mute and run state so that the getters return what was last set.
 * Stereo, search and error calls only log or give fixed answers. The list is held by reference and
 * must outlive the control.
 */
#include "support/recordingtunercontrol.h"

RecordingTunerControl::RecordingTunerControl(QStringList& log, QObject* parent)
    : QRadioTunerControl(parent)
    , log(log)
{
}

RecordingTunerControl::~RecordingTunerControl()
{
    // The last entry, "gone", lets a test see that the control was destroyed and in what order
    // relative to other commands.
    log << QStringLiteral("gone");
}

void RecordingTunerControl::ReportStrength(int strength)
{
    // Stored so that signalStrength agrees with the value just emitted.
    lastStrength = strength;
    emit signalStrengthChanged(strength);
}

QRadioTuner::State RecordingTunerControl::state() const
{
    return runState;
}
QRadioTuner::Band RecordingTunerControl::band() const
{
    return tunedBand;
}

void RecordingTunerControl::setBand(QRadioTuner::Band band)
{
    // FM is logged by name, any other band by its enum number.
    log << (band == QRadioTuner::FM ? QStringLiteral("band FM") : QStringLiteral("band %1").arg(int(band)));
    tunedBand = band;
}

bool RecordingTunerControl::isBandSupported(QRadioTuner::Band) const
{
    return true;
}
int RecordingTunerControl::frequency() const
{
    return tunedHz;
}
int RecordingTunerControl::frequencyStep(QRadioTuner::Band) const
{
    return 1;
}

QPair<int, int> RecordingTunerControl::frequencyRange(QRadioTuner::Band) const
{
    // With this range and a step of 1, any non-negative frequency is accepted as given, so the log
    // shows it unrounded.
    return qMakePair(0, 0x7fffffff);
}

void RecordingTunerControl::setFrequency(int hz)
{
    log << QStringLiteral("frequency %1").arg(hz);
    tunedHz = hz;
}

bool RecordingTunerControl::isStereo() const
{
    return false;
}
QRadioTuner::StereoMode RecordingTunerControl::stereoMode() const
{
    return QRadioTuner::Auto;
}

void RecordingTunerControl::setStereoMode(QRadioTuner::StereoMode mode)
{
    // Only logged: stereoMode still answers Auto.
    log << QStringLiteral("stereo mode %1").arg(int(mode));
}

int RecordingTunerControl::signalStrength() const
{
    return lastStrength;
}
int RecordingTunerControl::volume() const
{
    return outputVolume;
}

void RecordingTunerControl::setVolume(int volume)
{
    log << QStringLiteral("volume %1").arg(volume);
    outputVolume = volume;
}

bool RecordingTunerControl::isMuted() const
{
    return muted;
}

void RecordingTunerControl::setMuted(bool mute)
{
    log << (mute ? QStringLiteral("mute") : QStringLiteral("unmute"));
    muted = mute;
}

bool RecordingTunerControl::isSearching() const
{
    return false;
}
// Searches are only logged: isSearching stays false and the frequency does not change.
void RecordingTunerControl::searchForward()
{
    log << QStringLiteral("search forward");
}
void RecordingTunerControl::searchBackward()
{
    log << QStringLiteral("search backward");
}

void RecordingTunerControl::searchAllStations(QRadioTuner::SearchMode)
{
    log << QStringLiteral("search all");
}

void RecordingTunerControl::cancelSearch()
{
    log << QStringLiteral("cancel search");
}

void RecordingTunerControl::start()
{
    log << QStringLiteral("start");
    // The run state is what state() reports, so start and stop are seen both in the log and
    // through state().
    runState = QRadioTuner::ActiveState;
}

void RecordingTunerControl::stop()
{
    log << QStringLiteral("stop");
    runState = QRadioTuner::StoppedState;
}

QRadioTuner::Error RecordingTunerControl::error() const
{
    // Never reports an error.
    return QRadioTuner::NoError;
}
QString RecordingTunerControl::errorString() const
{
    return QString();
}
