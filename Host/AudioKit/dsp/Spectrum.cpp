/*
 * Weights one block of samples by the chosen window, transforms it in place with a radix-2 FFT and
 * writes the magnitudes of the lower half of the bins. The caller owns all three buffers, and
 * nothing is kept between calls.
 */
#include "Host/AudioKit/dsp/Spectrum.h"

#include <cmath>
#include <complex>

namespace AudioKit
{
namespace
{
double Window(int type, int n, int count)
{
    // Runs from 0 at the first sample to 1 at the last, so the window is symmetric. SpectrumOf
    // rejects counts below 2, which keeps the divisor above zero.
    const double x = static_cast<double>(n) / (count - 1);
    switch (type)
    {
    case kWindowTriangle: return 1.0 - std::fabs(2.0 * x - 1.0);
    case kWindowHamming: return 0.54 - 0.46 * std::cos(2.0 * M_PI * x);
    case kWindowHanning: return 0.5 - 0.5 * std::cos(2.0 * M_PI * x);
    case kWindowBlackman: return 0.42 - 0.5 * std::cos(2.0 * M_PI * x) + 0.08 * std::cos(4.0 * M_PI * x);
    case kWindowBlackmanHarris:
        return 0.35875 - 0.48829 * std::cos(2.0 * M_PI * x) + 0.14128 * std::cos(4.0 * M_PI * x) -
               0.01168 * std::cos(6.0 * M_PI * x);
    default: return 1.0;
    }
}
} // namespace

bool SpectrumOf(const float* samples, int count, int window, float* out, std::complex<double>* work)
{
    if (count < 2 || (count & (count - 1)) != 0 || window < 0 || window > kWindowBlackmanHarris)
        return false;
    for (int i = 0; i < count; ++i)
        work[i] = std::complex<double>(samples[i] * Window(window, i, count), 0.0);
    // In-place iterative radix-2: bit reversal, then the butterflies.
    for (int i = 1, j = 0; i < count; ++i)
    {
        // Adds one to j with its bits mirrored, carrying downwards from the top bit. For count 8,
        // j goes 4, 2, 6, 1 as i goes 1 to 4.
        int bit = count >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        // Swapping only when i is below j exchanges a pair once; a second swap would undo it.
        if (i < j)
            std::swap(work[i], work[j]);
    }
    for (int length = 2; length <= count; length <<= 1)
    {
        const double angle = -2.0 * M_PI / length;
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (int start = 0; start < count; start += length)
        {
            std::complex<double> w(1.0, 0.0);
            for (int k = 0; k < length / 2; ++k)
            {
                const std::complex<double> even = work[start + k];
                const std::complex<double> odd = work[start + k + length / 2] * w;
                work[start + k] = even + odd;
                work[start + k + length / 2] = even - odd;
                w *= step;
            }
        }
    }
    // A rectangle-windowed sine of amplitude A centred on a bin above 0 reads A, while a constant
    // 1 reads 2 in bin 0.
    for (int k = 0; k < count / 2; ++k)
        out[k] = static_cast<float>(std::abs(work[k]) / (count / 2));
    return true;
}
} // namespace AudioKit
