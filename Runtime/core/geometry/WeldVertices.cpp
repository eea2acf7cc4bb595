/*
 * Welds equal positions in one pass over a hash table of chained indices, packing the kept
 * vertices at the front of the same array. Each index is checked before anything is written, so a
 * refusal changes nothing. The indices are rewritten through remap at the end, once the pass has
 * merged something.
 */
#include "Runtime/core/geometry/WeldVertices.h"

#include "Runtime/core/utilities/LogReport.h"

#include <cstring>

namespace
{
UInt32 FloatBits(float value)
{
    UInt32 bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

UInt32 PositionHash(const Vector3f& position)
{
    const UInt32 x = FloatBits(position.x);
    const UInt32 y = FloatBits(position.y);
    const UInt32 z = FloatBits(position.z);
    const UInt32 h = (x + 11u * y - 17u * z) & 0x7FFFFFFFu;
    // Folds the high bits down, since the bucket is chosen from the low bits alone.
    return h ^ (h >> 12) ^ (h >> 22);
}

bool SamePosition(const Vector3f& a, const Vector3f& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
} // namespace

bool WeldVertices(dynamic_array<Vector3f>& positions, dynamic_array<UInt16>& indices, dynamic_array<UInt16>& remap)
{
    const size_t count = positions.size();
    if (count >= 65536)
    {
        ErrorString("WeldVertices: a mesh of 65536 vertices or more can't be welded");
        return false;
    }
    for (UInt16 index : indices)
    {
        if (index >= count)
        {
            ErrorString("WeldVertices: an index names no vertex; the mesh is left as it is");
            return false;
        }
    }

    size_t tableSize = 1;
    // A power of two lets a mask pick the bucket: 5 vertices give 8 buckets and the mask 7. No
    // vertices still give one bucket.
    while (tableSize < count)
        tableSize <<= 1;
    dynamic_array<int> heads(tableSize, -1, kMemDynamicArray);
    dynamic_array<int> next(count, -1, kMemDynamicArray);

    remap.resize_uninitialized(count);
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const Vector3f position = positions[i];
        const size_t bucket = PositionHash(position) & (tableSize - 1);
        int match = -1;
        for (int m = heads[bucket]; m != -1; m = next[static_cast<size_t>(m)])
        {
            if (SamePosition(positions[static_cast<size_t>(m)], position))
            {
                match = m;
                break;
            }
        }
        if (match != -1)
        {
            remap[i] = static_cast<UInt16>(match);
            continue;
        }
        remap[i] = static_cast<UInt16>(kept);
        // kept never exceeds i, so this overwrites no vertex that is still to be read. The chains
        // hold these new, packed indices.
        positions[kept] = position;
        next[kept] = heads[bucket];
        heads[bucket] = static_cast<int>(kept);
        ++kept;
    }

    if (kept == count)
        return false;
    positions.resize_uninitialized(kept);
    for (UInt16& index : indices)
        index = remap[index];
    return true;
}
