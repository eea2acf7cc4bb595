#pragma once
// Ken Perlin's improved gradient noise (2002), evaluated in the plane z = 0.

/// Noise at (x, y), roughly -0.69..0.79 and 0 at whole-number coordinates.
/// Negative coordinates mirror the positive ones.
float PerlinNoise2D(float x, float y);

/// The noise moved and scaled to about 0..1, as scripts see it.
inline float PerlinNoise2DNormalized(float x, float y)
{
    return (PerlinNoise2D(x, y) + 0.69f) / 1.483f;
}
