#pragma once
// Our radix-2 FFT of one block, windowed; bin k is |X_k| / (N / 2).

#include <complex>

namespace AudioKit
{
enum SpectrumWindow : int
{
    kWindowRectangle = 0,
    kWindowTriangle = 1,
    kWindowHamming = 2,
    kWindowHanning = 3,
    kWindowBlackman = 4,
    kWindowBlackmanHarris = 5,
};

/// `count` samples (a power of two) in, count / 2 bins out; `work` holds count values.
/// False for a count or window the kit does not have.
bool SpectrumOf(const float* samples, int count, int window, float* out, std::complex<double>* work);
} // namespace AudioKit
