/*
 * Holds the vector operations that need branches for degenerate input: building perpendicular unit
 * vectors, stepping or turning one vector towards another, and normalising extreme lengths.
 * Turning and spherical interpolation split a vector into direction and length, rotate the
 * direction about an axis and then apply the new length. Where no usable axis exists they fall
 * back to straight-line motion or to a perpendicular from OrthoNormalVectorFast.
 */
#include "Runtime/core/math/Vector3f.h"

#include "Runtime/core/math/MathConstants.h"
#include "Runtime/core/math/Matrix3x3f.h"

#include <algorithm>
#include <cmath>

// Gram-Schmidt: u keeps its direction and v loses its part along u. u must be unit length before
// the projection, or the wrong amount would be removed. A v parallel to u leaves almost nothing,
// so a perpendicular is made up instead.
void OrthoNormalize(Vector3f* u, Vector3f* v)
{
    float magU = Magnitude(*u);
    if (magU > Vector3f::epsilon)
        *u /= magU;
    else
        *u = Vector3f::xAxis;

    *v -= Dot(*u, *v) * *u;
    float magV = Magnitude(*v);
    if (magV < Vector3f::epsilon)
        *v = OrthoNormalVectorFast(*u);
    else
        *v /= magV;
}

void OrthoNormalize(Vector3f* u, Vector3f* v, Vector3f* w)
{
    float magU = Magnitude(*u);
    if (magU > Vector3f::epsilon)
        *u /= magU;
    else
        *u = Vector3f::xAxis;

    *v -= Dot(*u, *v) * *u;
    float magV = Magnitude(*v);
    if (magV > Vector3f::epsilon)
        *v /= magV;
    else
        *v = OrthoNormalVectorFast(*u);

    // Both projections come from the w given, not from a partly corrected one.
    float dotUW = Dot(*u, *w);
    float dotVW = Dot(*v, *w);
    *w -= dotUW * *u + dotVW * *v;
    float magW = Magnitude(*w);
    // A w with enough left keeps its own side of the u-v plane, so the three vectors may form a
    // basis of either handedness.
    if (magW > Vector3f::epsilon)
        *w /= magW;
    else
        *w = Cross(*u, *v);
}

Vector3f OrthoNormalVectorFast(const Vector3f& n)
{
    // The threshold squared is about one half, so whichever branch runs, the two squares it adds
    // come to about 0.5 or more for a unit n and the division is well conditioned. For n = (0, 0,
    // 1) the result is (0, -1, 0).
    if (std::fabs(n.z) > 0.70710677f)
    {
        float k = 1.0f / std::sqrt(n.y * n.y + n.z * n.z);
        return Vector3f(0.0f, -n.z * k, n.y * k);
    }
    float k = 1.0f / std::sqrt(n.x * n.x + n.y * n.y);
    return Vector3f(-n.y * k, n.x * k, 0.0f);
}

Vector3f MoveTowards(const Vector3f& current, const Vector3f& target, float maxDistance)
{
    Vector3f delta = target - current;
    // Comparing squares avoids a square root when the target is within reach; the target is then
    // returned exactly, with no rounding drift.
    if (SqrMagnitude(delta) > maxDistance * maxDistance)
    {
        float length = Magnitude(delta);
        if (length > Vector3f::epsilon)
            return current + delta / length * maxDistance;
        return current;
    }
    return target;
}

Vector3f RotateTowards(const Vector3f& current, const Vector3f& target, float maxRadians, float maxMagnitude)
{
    float currentLength = Magnitude(current);
    float targetLength = Magnitude(target);
    if (currentLength <= Vector3f::epsilon || targetLength <= Vector3f::epsilon)
        return MoveTowards(current, target, maxMagnitude);

    Vector3f currentNormal = current / currentLength;
    Vector3f targetNormal = target / targetLength;
    float cosine = Dot(currentNormal, targetNormal);
    // Nearly parallel vectors have a cross product too short to give a reliable axis.
    if (cosine > 0.99999f)
        return MoveTowards(current, target, maxMagnitude);

    Vector3f axis;
    float angle;
    // Inside this range acos gets a valid argument even if rounding pushed the cosine slightly
    // off.
    if (cosine >= -0.99999f)
    {
        axis = Normalize(Cross(currentNormal, targetNormal));
        angle = std::min(std::acos(cosine), maxRadians);
    }
    else
    {
        // Nearly opposite: any perpendicular axis turns the shorter way.
        axis = OrthoNormalVectorFast(currentNormal);
        angle = maxRadians;
    }
    Vector3f direction = Matrix3x3f(axis, angle).MultiplyVector3(currentNormal);

    // Length moves separately from direction: from 2 towards 5 with maxMagnitude 1 gives 3, and
    // from 5 towards 2 gives 4.
    float delta = targetLength - currentLength;
    float newLength = delta > 0.0f ? currentLength + std::min(delta, maxMagnitude)
                                   : currentLength - std::min(-delta, maxMagnitude);
    return direction * newLength;
}

Vector3f Slerp(const Vector3f& a, const Vector3f& b, float t)
{
    float lengthA = Magnitude(a);
    float lengthB = Magnitude(b);
    if (lengthA < Vector3f::epsilon || lengthB < Vector3f::epsilon)
        return a * (1.0f - t) + b * t;

    // The inputs need not be unit vectors. Perpendicular vectors of lengths 1 and 3 at t = 0.5
    // give a 45 degree turn and length 2.
    float cosine = Dot(a, b) / (lengthA * lengthB);
    float length = (1.0f - t) * lengthA + t * lengthB;
    if (cosine > 0.99999f)
        return a * (1.0f - t) + b * t;

    Vector3f axis;
    float angle;
    if (cosine >= -0.99999f)
    {
        axis = Normalize(Cross(a, b));
        angle = std::acos(cosine) * t;
    }
    else
    {
        axis = OrthoNormalVectorFast(a / lengthA);
        angle = t * kPI;
    }
    return Matrix3x3f(axis, angle).MultiplyVector3(a / lengthA) * length;
}

Vector3f NormalizeRobust(const Vector3f& v, float& invLength)
{
    Vector3f c;
    for (int i = 0; i < 3; ++i)
        c[i] = std::fabs(v[i]) < Vector3f::epsilon ? 0.0f : v[i];

    // The largest component; on equal magnitudes x wins over y and z, y over z.
    int largest = 0;
    if (std::fabs(c.y) > std::fabs(c[largest]))
        largest = 1;
    if (std::fabs(c.z) > std::fabs(c[largest]))
        largest = 2;
    float magnitude = std::fabs(c[largest]);
    if (magnitude == 0.0f)
    {
        invLength = 0.0f;
        return Vector3f::yAxis;
    }

    // Dividing by the largest component keeps every square below 1, so nothing
    // overflows, and the 1 in the sum keeps it from underflowing.
    int other1 = (largest + 1) % 3;
    int other2 = (largest + 2) % 3;
    float a = c[other1] / magnitude;
    float b = c[other2] / magnitude;
    // For (3, 0, -4) the largest is z with magnitude 4, so a = 0.75, b = 0 and r = 0.8. The result
    // is (0.6, 0, -0.8) and invLength is 0.8 / 4 = 0.2.
    float r = 1.0f / std::sqrt(a * a + b * b + 1.0f);
    Vector3f result;
    // The magnitude was taken without its sign, so the sign is put back here; a and b already
    // carry theirs.
    result[largest] = c[largest] < 0.0f ? -r : r;
    result[other1] = a * r;
    result[other2] = b * r;
    invLength = r / magnitude;
    return result;
}
