#include "platform/tuner/sdr/deemphasischoice.h"

#include "platform/tuner/fmregion.h"
#include "signal/receiver/fmreceivechain.h"

#include <cstdlib>
#include <cstring>
#include <iostream>

namespace deemphasischoice {

const char* const variable = "RADIOSHOW_FM_DEEMPHASIS";

namespace {

    double ForRegion(bool americas)
    {
        return americas ? FmReceiveChain::americanDeemphasisSeconds
                        : FmReceiveChain::europeanDeemphasisSeconds;
    }

}

double ForTerritory(const QString& code)
{
    return ForRegion(fmregion::OddTenthsFor(code));
}

double Choose()
{
    const char* value = std::getenv(variable);
    if (value && std::strcmp(value, "50") == 0)
        return FmReceiveChain::europeanDeemphasisSeconds;
    if (value && std::strcmp(value, "75") == 0)
        return FmReceiveChain::americanDeemphasisSeconds;
    static bool reported = false;
    if (value && *value && !reported) {
        std::cerr << "radioshow: " << variable << " ignored: expected 50 or 75 (microseconds)\n";
        reported = true;
    }
    return ForRegion(fmregion::StationsOnOddTenths());
}

}
