#include "Runtime/core/math/PerlinNoise.h"

#include <algorithm>
#include <cmath>

namespace
{
// The reference permutation of 0..255, twice, so that index + 1 needs no wrap.
struct PermutationTable
{
    int values[512];

    PermutationTable()
    {
        static const unsigned char kReference[256] = {
            151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
            8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
            117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
            71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
            55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
            18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
            124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
            28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
            129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
            242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
            181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
            67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};
        for (int i = 0; i < 256; ++i)
            values[i] = values[i + 256] = kReference[i];
    }
};

const PermutationTable kPermutation;

float Fade(float t)
{
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

float Lerp(float t, float a, float b)
{
    return a + t * (b - a);
}

// One of the twelve edge gradients (and four repeats), dotted with (x, y, 0).
float NoiseGradient(int hash, float x, float y)
{
    const int h = hash & 15;
    const float u = h < 8 ? x : y;
    const float v = h < 4 ? y : (h == 12 || h == 14 ? x : 0.0f);
    return ((h & 1) != 0 ? -u : u) + ((h & 2) != 0 ? -v : v);
}

// The lattice cell (0..255) and the fraction of a non-negative coordinate.
// Truncation through int is defined only below 2^31; every float from there
// on is a whole multiple of 256, so it lies on the corner of cell 0.
void SplitCoordinate(float value, int& cell, float& fraction)
{
    if (value < 2147483648.0f)
    {
        const int whole = static_cast<int>(value);
        cell = whole & 255;
        fraction = value - static_cast<float>(whole);
        return;
    }
    cell = 0;
    fraction = value - value; // 0, or NaN for NaN and infinity
}
} // namespace

float PerlinNoise2D(float x, float y)
{
    int cellX, cellY;
    SplitCoordinate(std::fabs(x), cellX, x);
    SplitCoordinate(std::fabs(y), cellY, y);
    const float u = Fade(std::min(1.0f, x));
    const float v = Fade(std::min(1.0f, y));

    const int* p = kPermutation.values;
    const int a = p[cellX] + cellY;
    const int aa = p[a];
    const int ab = p[a + 1];
    const int b = p[cellX + 1] + cellY;
    const int ba = p[b];
    const int bb = p[b + 1];
    return Lerp(v, Lerp(u, NoiseGradient(p[aa], x, y), NoiseGradient(p[ba], x - 1.0f, y)),
                Lerp(u, NoiseGradient(p[ab], x, y - 1.0f), NoiseGradient(p[bb], x - 1.0f, y - 1.0f)));
}
