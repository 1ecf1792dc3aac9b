#ifndef CAPTURECHOICE_H
#define CAPTURECHOICE_H

#include <QAudioDeviceInfo>
#include <QStringList>

#include <string>

// Where a V4L2 radio's sound can be heard from. Many USB receivers have no
// analogue output: their sound is the capture side of a USB sound card on
// the same USB device, which the show records and plays itself.
namespace capturechoice {

// The environment variable that names the audio input to play instead.
extern const char* const variable;

// The ALSA id of the sound card on the same USB device as the radio node
// (/dev/radioN) as sysfs under sysfsRoot (/sys) shows it; empty where the
// radio is not on USB or its device has no sound card.
std::string CardId(const std::string& sysfsRoot, const std::string& radioPath);

// Among the audio inputs' names: the one equal to named where named is not
// empty, else the first that contains cardId where that is not empty; else
// empty, with why (left empty where nothing was looked for).
QString Choose(const QStringList& inputs, const QString& named, const QString& cardId, std::string* why);

// The audio input that carries the radio's sound, from the variable and
// from sysfs under /sys; null where there is none, so that the tuner plays
// through its own hardware path, after one line on standard error where
// one was named or a card found that no input matches. GUI thread.
QAudioDeviceInfo ForRadio(const std::string& radioPath);

}

#endif
