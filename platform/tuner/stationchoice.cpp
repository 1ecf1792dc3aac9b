#include "platform/tuner/stationchoice.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>

namespace stationchoice {

const char* const variable = "RADIOSHOW_STATIONS";

bool OnAir()
{
    const char* value = std::getenv(variable);
    if (!value || !*value || std::strcmp(value, "on-air") == 0)
        return true;
    if (std::strcmp(value, "list") == 0)
        return false;
    // Each tuner asks; the listener hears of the mistake once.
    static std::atomic<bool> reported(false);
    if (!reported.exchange(true))
        std::cerr << "radioshow: " << variable << " ignored: expected list or on-air\n";
    return true;
}

void ReportFound(int found)
{
    if (found < 0)
        return;
    // One write, so that a line from another thread cannot cut into it.
    std::ostringstream line;
    if (found == 0)
        line << "radioshow: no station found on the air: the show's own frequencies play\n";
    else
        line << "radioshow: " << found << (found == 1 ? " station" : " stations") << " on the air\n";
    std::cerr << line.str() << std::flush;
}

}
