/*
 * Turns boxes into corner points and merges boxes; both functions write only through their out
 * argument and keep no state.
 */
#include "Runtime/core/geometry/MinMaxAABB.h"

void MinMaxAABBGetCorners(const MinMaxAABB& box, Vector3f outCorners[8])
{
    const Vector3f& lo = box.min;
    const Vector3f& hi = box.max;
    outCorners[0] = Vector3f(lo.x, lo.y, lo.z);
    outCorners[1] = Vector3f(hi.x, lo.y, lo.z);
    outCorners[2] = Vector3f(hi.x, hi.y, lo.z);
    outCorners[3] = Vector3f(lo.x, hi.y, lo.z);
    outCorners[4] = Vector3f(lo.x, lo.y, hi.z);
    outCorners[5] = Vector3f(hi.x, lo.y, hi.z);
    outCorners[6] = Vector3f(hi.x, hi.y, hi.z);
    outCorners[7] = Vector3f(lo.x, hi.y, hi.z);
}

void MinMaxAABBUnion(MinMaxAABB& out, const MinMaxAABB& a, const MinMaxAABB& b)
{
    // Built aside and copied out last, so out may be the same object as a or b.
    MinMaxAABB result;
    if (a.IsValid())
        result = a;
    // An empty b has to be skipped: its max of -inf would pass the swapped comparison below into
    // result.min and make the union infinite.
    if (b.IsValid())
    {
        // b's corners are taken both ways, so a box with min and max swapped
        // still ends up inside the union.
        for (int i = 0; i < 3; ++i)
        {
            if (b.max[i] < result.min[i])
                result.min[i] = b.max[i];
            if (b.min[i] < result.min[i])
                result.min[i] = b.min[i];
            if (b.max[i] > result.max[i])
                result.max[i] = b.max[i];
            if (b.min[i] > result.max[i])
                result.max[i] = b.min[i];
        }
    }
    out = result;
}
