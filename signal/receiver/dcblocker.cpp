/*
 * Runs liquid-dsp's DC-blocking IIR filter, with a fixed alpha, in place on each block. Its state
 * carries across calls, so blocks belong in stream order.
 */
#include "signal/receiver/dcblocker.h"

#include <stdexcept>

namespace {

// About 1.5 Hz at 48 kHz.
const float alpha = 0.0002f;

}

DcBlocker::DcBlocker()
    : filter(iirfilt_rrrf_create_dc_blocker(alpha))
{
    if (!filter)
        throw std::runtime_error("cannot make the DC blocker");
}

DcBlocker::~DcBlocker()
{
    iirfilt_rrrf_destroy(filter);
}

void DcBlocker::Process(float* samples, int count)
{
    iirfilt_rrrf_execute_block(filter, samples, static_cast<unsigned int>(count), samples);
}
