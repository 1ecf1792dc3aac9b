#ifndef STEREOMATRIX_H
#define STEREOMATRIX_H

// Left and right from the sum and the difference, both low-passed to the
// audio rate. The difference carries about 20 dB more hiss than the sum, so
// it is blended in by the signal-to-noise ratio: all of it from 30 dB, none
// below 15 dB or without a pilot, following over a tenth of a second.
class StereoMatrix
{
public:
    StereoMatrix(double audioRate, double demodulationRate);

    void Process(const float* sum, const float* difference, int count, bool pilotFound, double snrDb,
                 float* left, float* right);

    // Whether more than half of the difference is heard.
    bool IsStereo() const;

private:
    float blend;
    float blendStep;
    float differenceGain;
};

#endif
