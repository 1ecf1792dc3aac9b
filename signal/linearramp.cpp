/*
 * Steps a float toward a target by a fixed increment per Next() call: MoveTo works out that
 * increment, and Set jumps with no glide.
 */
#include "signal/linearramp.h"

#include <algorithm>

LinearRamp::LinearRamp(float value)
    : value(value)
    , target(value)
    , step(0.0f)
    , framesLeft(0)
{
}

void LinearRamp::MoveTo(float newTarget, int frames)
{
    target = newTarget;
    framesLeft = std::max(frames, 1);
    // The step is taken from where the value stands now, even mid-glide: from 0.5 to 1 over 5
    // frames it is 0.1 a frame.
    step = (newTarget - value) / float(framesLeft);
}

void LinearRamp::Set(float newValue)
{
    value = newValue;
    target = newValue;
    framesLeft = 0;
}

float LinearRamp::Next()
{
    if (framesLeft > 0) {
        --framesLeft;
        value = framesLeft == 0 ? target : value + step;
    }
    return value;
}

float LinearRamp::Value() const
{
    return value;
}

float LinearRamp::Target() const
{
    return target;
}

bool LinearRamp::Moving() const
{
    return framesLeft > 0;
}
