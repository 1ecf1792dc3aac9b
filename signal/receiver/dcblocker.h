#ifndef DCBLOCKER_H
#define DCBLOCKER_H

#include <liquid/liquid.h>

// Takes out what a mistuned or drifting station leaves at DC: from about
// 1.5 Hz down, below what a loudspeaker plays, settled within a tenth of a
// second of a retune.
class DcBlocker
{
public:
    // Throws std::runtime_error when liquid-dsp cannot make the filter.
    DcBlocker();
    ~DcBlocker();
    DcBlocker(const DcBlocker&) = delete;
    DcBlocker& operator=(const DcBlocker&) = delete;

    // Filters count samples in place.
    void Process(float* samples, int count);

private:
    iirfilt_rrrf filter;
};

#endif
