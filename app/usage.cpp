/*
 * Builds the text printed for --help and --version: the usage paragraph followed by one aligned
 * line per environment variable. InformationAskedFor scans the arguments in order and returns for
 * the first of the two options it meets. An empty result means neither was given, and main goes on
 * to start the show.
 */
#include "app/usage.h"

#include <algorithm>
#include <cstring>

namespace {

// One line of the Environment section: a variable's name and what it sets.
struct EnvironmentVariable
{
    const char* name;
    const char* meaning;
};

// Every variable the program or its back ends read.
const EnvironmentVariable environment[] = {
    {"QT_QPA_PLATFORM", "Qt's window-system platform (xcb, wayland...); else the two below choose"},
    {"DISPLAY", "the X server to show on"},
    {"WAYLAND_DISPLAY", "the Wayland compositor to show on when DISPLAY is unset"},
    {"RADIOSHOW_RADIO_DEVICE", "a V4L2 radio device (/dev/radioN) to use; else /dev/radio0 to 63 are tried"},
    {"RADIOSHOW_RADIO_AUDIO",
     "the audio input (its Qt device name) that carries the V4L2 tuner's sound; else the tuner's own USB "
     "sound card"},
    {"RADIOSHOW_STATIONS",
     "on-air (the default): a real tuner (V4L2 or SDR) first finds the stations on the air and plays them "
     "where the list's "
     "frequencies carry none, with one line at the press saying how many it found; list: the list exactly"},
    {"RADIOSHOW_SDR_RECORDING", "FILE,CENTRE_HZ,RATE_HZ: an rtl_sdr recording played as an SDR"},
    {"RADIOSHOW_FM_DEEMPHASIS",
     "50 or 75: the SDR receiver's de-emphasis in us; else by the locale's territory"},
};

// Ends with the Environment heading: UsageText appends the variables' lines straight after it.
const char usage[]
    = "Usage: radioshow [Qt options]\n"
      "\n"
      "A self-running, full-screen audio-visual show. Press \"Radio\" to start it: for\n"
      "150 s a pulsing picture blended with noise and a tangle of branching lines fill\n"
      "the screen, the view follows the device's tilt, and the FM radio steps through\n"
      "twenty stations whose signal strength drives the noise. Then the program prints\n"
      "the elapsed time and the mean frame rate and exits.\n"
      "\n"
      "The radio is a hardware FM tuner (a V4L2 radio receiver covering 87.5-108\n"
      "MHz) where there is one, else an SDR receiver, else a synthesised stand-in;\n"
      "a hardware tuner is muted when the show ends. A USB tuner whose sound is its\n"
      "sound card's capture device is played through the show's sound output.\n"
      "\n"
      "Escape or Q closes the show at any moment, as do SIGINT, SIGTERM and SIGHUP.\n"
      "\n"
      "Options:\n"
      "  --help     print this text and exit\n"
      "  --version  print the version and exit\n"
      "Every other argument goes to Qt, e.g. -platform wayland or -display :1.\n"
      "\n"
      "Environment:\n";

std::string UsageText()
{
    // First pass: the longest name decides the column where every meaning starts.
    std::size_t widest = 0;
    for (const EnvironmentVariable& variable : environment)
        widest = std::max(widest, std::strlen(variable.name));
    std::string text = usage;
    for (const EnvironmentVariable& variable : environment) {
        text += "  ";
        text += variable.name;
        // With the widest name, RADIOSHOW_SDR_RECORDING, at 23 characters, DISPLAY (7) gets 23 + 2
        // - 7 = 18 spaces, so all meanings line up two spaces past the longest name.
        text += std::string(widest + 2 - std::strlen(variable.name), ' ');
        text += variable.meaning;
        text += '\n';
    }
    return text;
}

}

std::string InformationAskedFor(int argc, char** argv)
{
    // Starts at 1 to skip the program's own name. Whichever option comes first wins: --version
    // --help prints the version.
    for (int at = 1; at < argc; ++at) {
        if (std::strcmp(argv[at], "--help") == 0)
            return UsageText();
        if (std::strcmp(argv[at], "--version") == 0)
            return std::string("radioshow ") + RADIOSHOW_VERSION + "\n";
    }
    return std::string();
}
