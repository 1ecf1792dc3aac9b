#ifndef LINEARRAMP_H
#define LINEARRAMP_H

// A gain that glides in a straight line to a new target over a given number
// of frames, so that a change never clicks, and lands on the target exactly:
// a fade to 0 ends in silence, not in what rounding leaves over.
class LinearRamp
{
public:
    explicit LinearRamp(float value = 0.0f);

    // From where the value stands now; fewer than one frame count as one.
    void MoveTo(float target, int frames);
    // At once, with no glide.
    void Set(float value);

    // One frame on: the value for that frame.
    float Next();

    float Value() const;
    float Target() const;
    bool Moving() const;

private:
    float value;
    float target;
    float step;
    int framesLeft;
};

#endif
