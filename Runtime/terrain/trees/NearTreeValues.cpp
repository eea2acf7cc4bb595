/*
 * Turns distance, wind, scale and colour into the numbers a mesh tree is drawn with. The squash
 * factor fades the tree towards its billboard; callers multiply it into the bend given to
 * TreeBendMatrix, whose rotation TreeMeshMatrix then combines with scale, squash and position.
 * Nothing is stored between calls, so equal inputs give equal results.
 */
#include "Runtime/terrain/trees/NearTreeValues.h"

#include "Runtime/core/math/MathConstants.h"
#include "Runtime/core/math/PerlinNoise.h"
#include "Runtime/core/math/Quaternionf.h"

#include <algorithm>
#include <cmath>

namespace
{

float SmoothStep01(float x)
{
    // Without the clamp the cubic leaves 0..1: x = 2 would give 12 - 16 = -4.
    x = std::clamp(x, 0.0f, 1.0f);
    return 3.0f * x * x - 2.0f * x * x * x;
}
} // namespace

float TreeSquashFactor(float billboardStart, float fade, float sqrCameraDistance)
{
    // A fade near zero would divide by zero below. Otherwise, with start 50 and fade 10, a
    // distance of 52 gives 0.8 and a smoothed 0.896.
    if (std::fabs(fade) < 1e-6f)
        return 1.0f;
    return SmoothStep01(((billboardStart + fade) - std::sqrt(sqrCameraDistance)) / fade);
}

Matrix4x4f TreeBendMatrix(const Vector3f& position, const Vector4f& wind, float bend, float time)
{
    const float length = std::sqrt(wind.x * wind.x + wind.z * wind.z);
    const float a = bend * wind.w * kPI / 180.0f;
    // Still air (or no bend): both rotations are by zero, the noise is not needed.
    if (a == 0.0f && length <= 1e-5f)
        return Matrix4x4f::identity;
    const float noiseA = PerlinNoise2D(0.22f * position.x - 4.7f * time, 9.005f * position.x);
    const float noiseB = PerlinNoise2D(0.22f * position.z - 4.3f * time, 9.005f * position.z);
    const Quaternionf noise = EulerToQuaternion(
        Vector3f(0.7f * (noiseA + 0.69f) / 1.483f * a, 0.0f, 0.5f * (noiseB + 0.69f) / 1.483f * a));
    Quaternionf rotation = noise;
    if (length > 1e-5f)
    {
        const float angle = 7.0f * bend * length * kPI / 180.0f;
        // The axis is horizontal and at right angles to the wind, so the tree leans downwind. Bend
        // 1 and a wind length of 2 turn it 14 degrees. Calm air skips this, as the division needs
        // a length.
        const Quaternionf gust = AxisAngleToQuaternion(Vector3f(wind.z / length, 0.0f, -wind.x / length), angle);
        rotation = gust * noise;
    }
    Matrix4x4f matrix;
    QuaternionToMatrix4x4(rotation, matrix);
    return matrix;
}

Matrix4x4f TreeMeshMatrix(const Vector3f& root, const Matrix4x4f& bend, const Vector3f& scale,
                          const Vector4f& squashPlane, float squashAmount)
{
    const Vector3f n(squashPlane.x, squashPlane.y, squashPlane.z);
    const float press = 1.0f - squashAmount;
    const float scales[3] = {scale.x, scale.y, scale.z};
    Matrix4x4f matrix;
    matrix.SetIdentity();
    for (int column = 0; column < 3; ++column)
    {
        // The bent, scaled axis, less its part along the plane's normal.
        const Vector3f axis(bend.Get(0, column) * scales[column], bend.Get(1, column) * scales[column],
                            bend.Get(2, column) * scales[column]);
        // With a unit normal z, a scaled axis (0, 0, 2) and squashAmount 0.25, press is 0.75 and
        // along is 1.5, which leaves z = 0.5.
        const float along = Dot(n, axis) * press;
        matrix.Get(0, column) = axis.x - n.x * along;
        matrix.Get(1, column) = axis.y - n.y * along;
        matrix.Get(2, column) = axis.z - n.z * along;
    }
    const float offset = squashPlane.w * press;
    matrix.SetPosition(Vector3f(root.x - n.x * offset, root.y - n.y * offset, root.z - n.z * offset));
    return matrix;
}

ColorRGBAf TreeTint(ColorRGBA32 color, ColorRGBA32 lightmapColor)
{
    // Widening to int keeps 255 * 256 from overflowing a byte. Full light leaves 255 unchanged;
    // light 127 gives 32640 >> 8 = 127.
    auto channel = [](UInt8 c, UInt8 l) { return float((int(c) * (int(l) + 1)) >> 8) / 255.0f; };
    return ColorRGBAf(channel(color.r, lightmapColor.r), channel(color.g, lightmapColor.g),
                      channel(color.b, lightmapColor.b), channel(color.a, lightmapColor.a));
}

void TreePitchFactors(float angleX, float& first, float& second)
{
    float degrees = angleX * 180.0f / kPI;
    // Brings 350 degrees to -10, so slight upward and downward pitches are treated alike.
    if (degrees > 90.0f)
        degrees -= 360.0f;
    first = 1.0f - std::cos(degrees * kPI / 180.0f);
    const float steep = std::fabs(degrees);
    // At 65 degrees this gives 0.5; at 45 the curve yields only 0.028, so the floor of 0.1 holds.
    second = steep < 40.0f ? 0.1f : std::max(SmoothStep01((steep - 40.0f) / 50.0f), 0.1f);
}
