#include "signal/receiver/deemphasis.h"

#include "signal/dsp.h"

#include <cmath>
#include <stdexcept>

Deemphasis::Deemphasis(double seconds, double sampleRate)
    : filter(nullptr)
{
    if (!(seconds > 0))
        throw std::runtime_error("a de-emphasis needs a positive time constant");
    // The squared magnitude of the filter, (1 + a x) / (1 + b x) with
    // x = 1 - cos(w) and unity at DC, equals the analogue one at 6 and
    // 14 kHz. The two equations are linear in a and b.
    const double matchedHz[2] = {6000, 14000};
    double m[2][2];
    double r[2];
    for (int i = 0; i < 2; ++i) {
        const double x = 1 - std::cos(2 * dsp::pi<double> * matchedHz[i] / sampleRate);
        const double wt = 2 * dsp::pi<double> * matchedHz[i] * seconds;
        const double analogue = 1 / (1 + wt * wt);
        m[i][0] = x;
        m[i][1] = -analogue * x;
        r[i] = analogue - 1;
    }
    const double determinant = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    const double a = (r[0] * m[1][1] - m[0][1] * r[1]) / determinant;
    const double b = (m[0][0] * r[1] - r[0] * m[1][0]) / determinant;
    // 2 c / (1 - c)^2 = k has the root below 1 at c = (k + 1 - sqrt(2 k + 1)) / k.
    const auto root = [](double k) { return (k + 1 - std::sqrt(2 * k + 1)) / k; };
    const double zero = root(a);
    const double pole = root(b);
    const double gain = (1 - pole) / (1 - zero);
    float numerator[2] = {static_cast<float>(gain), static_cast<float>(-gain * zero)};
    float denominator[2] = {1.0f, static_cast<float>(-pole)};
    filter = iirfilt_rrrf_create(numerator, 2, denominator, 2);
    if (!filter)
        throw std::runtime_error("cannot make the de-emphasis");
}

Deemphasis::~Deemphasis()
{
    iirfilt_rrrf_destroy(filter);
}

void Deemphasis::Process(float* samples, int count)
{
    iirfilt_rrrf_execute_block(filter, samples, static_cast<unsigned int>(count), samples);
}
