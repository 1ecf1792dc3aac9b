#include "platform/tuner/v4l2/capturechoice.h"

#include <QAudio>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace capturechoice {

const char* const variable = "RADIOSHOW_RADIO_AUDIO";

std::string CardId(const std::string& sysfsRoot, const std::string& radioPath)
{
    std::error_code failed;
    const fs::path node
        = fs::path(sysfsRoot) / "class/video4linux" / fs::path(radioPath).filename() / "device";
    // The radio's USB interface; its parent is the USB device, whose other
    // interfaces are where a sound card of the same stick lives.
    const fs::path usbInterface = fs::canonical(node, failed);
    if (failed)
        return std::string();
    for (const fs::directory_entry& sibling : fs::directory_iterator(usbInterface.parent_path(), failed)) {
        std::error_code unreadable;
        for (const fs::directory_entry& card : fs::directory_iterator(sibling.path() / "sound", unreadable)) {
            if (card.path().filename().string().rfind("card", 0) != 0)
                continue;
            std::ifstream idFile(card.path() / "id");
            std::string id;
            if (std::getline(idFile, id) && !id.empty())
                return id;
        }
    }
    return std::string();
}

QString Choose(const QStringList& inputs, const QString& named, const QString& cardId, std::string* why)
{
    why->clear();
    if (!named.isEmpty()) {
        if (inputs.contains(named))
            return named;
        *why = std::string(variable) + " names " + named.toStdString() + ", which is no audio input";
        return QString();
    }
    if (cardId.isEmpty())
        return QString();
    for (const QString& input : inputs) {
        if (input.contains(cardId))
            return input;
    }
    *why = "no audio input is the radio's sound card " + cardId.toStdString();
    return QString();
}

QAudioDeviceInfo ForRadio(const std::string& radioPath)
{
    const QString named = QString::fromLocal8Bit(qgetenv(variable));
    const QString cardId = QString::fromStdString(CardId("/sys", radioPath));
    if (named.isEmpty() && cardId.isEmpty())
        return QAudioDeviceInfo();
    const QList<QAudioDeviceInfo> devices = QAudioDeviceInfo::availableDevices(QAudio::AudioInput);
    QStringList inputs;
    for (const QAudioDeviceInfo& device : devices)
        inputs << device.deviceName();
    std::string why;
    const QString chosen = Choose(inputs, named, cardId, &why);
    if (!why.empty())
        std::fprintf(stderr, "radioshow: %s: the radio plays through the tuner's own output\n", why.c_str());
    for (const QAudioDeviceInfo& device : devices) {
        if (!chosen.isEmpty() && device.deviceName() == chosen)
            return device;
    }
    return QAudioDeviceInfo();
}

}
