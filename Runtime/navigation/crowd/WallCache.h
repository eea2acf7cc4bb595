#pragma once
#include <cstdint>

#include "Runtime/navigation/core/NavMeshQuery.h"

/// The walls near one crowd member, at most 8, nearest first, collected
/// around the point of the last refresh.
class WallCache
{
public:
    static constexpr int kMaxSegments = 8;

    struct Segment
    {
        float start[3];
        float end[3];
        float key;
    };

    WallCache() { reset(); }
    void reset();
    void refresh(NavPolyRef startRef, const float* position, float range, const nmNavMeshQuery* query,
                 const nmQueryFilter* filter);
    void insert(float key, const float* segment);

    const float* centre() const { return m_Centre; }
    int count() const { return m_Count; }
    const Segment& segment(int i) const { return m_Segments[i]; }

private:
    float m_Centre[3];
    Segment m_Segments[kMaxSegments];
    int32_t m_Count;
};
