#pragma once
#include <cstdint>

#include "Runtime/navigation/core/NavMeshQuery.h"

// Joins of a corridor with a list of polygons a move visited, on plain
// arrays; each gives the new count (unchanged when they share no polygon).
int JoinVisitedAtStart(NavPolyRef* path, int count, int capacity, const NavPolyRef* visited, int visitedCount);
int JoinVisitedAtEnd(NavPolyRef* path, int count, int capacity, const NavPolyRef* visited, int visitedCount);
int JoinShortcutAtStart(NavPolyRef* path, int count, int capacity, const NavPolyRef* visited, int visitedCount);

/// The polygons one crowd member follows, from the one under its position
/// to the one under its target, kept short and current as both move.
class PolygonCorridor
{
public:
    static constexpr uint8_t kValid = 0x01;
    static constexpr uint8_t kPartial = 0x02;

    PolygonCorridor() = default;
    ~PolygonCorridor() { release(); }
    PolygonCorridor(const PolygonCorridor&) = delete;
    PolygonCorridor& operator=(const PolygonCorridor&) = delete;

    bool init(const nmNavMesh* mesh, int capacity);
    void release();
    void reset(NavPolyRef polygon, const float* position);
    void snapToEnd();
    void setCorridor(const float* target, const nmNavMeshQuery* query, const NavPolyRef* polygons, int count,
                     bool partial);
    /// Keeps the portals it reads with the corridor (each job's members are
    /// its own, so the kept portals change under no other thread).
    NavStatus findCorners(float* corners, uint8_t* cornerFlags, NavPolyRef* cornerRefs, int* cornerCount,
                          int maxCorners, const nmNavMeshQuery* query) const;
    void shortcut(const float* next, const nmNavMeshQuery* query, const nmQueryFilter* filter);
    bool optimiseTopology(nmNavMeshQuery* query, const nmQueryFilter* filter);
    bool moveOverOffMeshLink(NavPolyRef link, float* start, float* end, const nmNavMeshQuery* query);
    void movePosition(const float* position, nmNavMeshQuery* query, const nmQueryFilter* filter);
    void moveTargetPosition(const float* position, nmNavMeshQuery* query, const nmQueryFilter* filter);

    void setValid(bool valid) { m_Flags = valid ? (m_Flags | kValid) : (m_Flags & ~kValid); }
    void setPartial(bool partial) { m_Flags = partial ? (m_Flags | kPartial) : (m_Flags & ~kPartial); }
    bool isValid() const { return (m_Flags & kValid) != 0; }
    bool isPartial() const { return (m_Flags & kPartial) != 0; }
    void setPosition(const float* position)
    {
        for (int k = 0; k < 3; ++k)
            m_Position[k] = position[k];
    }
    void setChangeStamp(uint32_t stamp) { m_ChangeStamp = stamp; }
    bool isStale() const;
    void setStale(bool stale);

    const float* position() const { return m_Position; }
    const float* target() const { return m_Target; }
    const NavPolyRef* path() const { return m_Path; }
    int count() const { return m_Count; }
    NavPolyRef first() const { return m_Count > 0 ? m_Path[0] : 0; }
    NavPolyRef last() const { return m_Count > 0 ? m_Path[m_Count - 1] : 0; }

private:
    float m_Position[3] = {0, 0, 0};
    float m_Target[3] = {0, 0, 0};
    const nmNavMesh* m_Mesh = nullptr;
    NavPolyRef* m_Path = nullptr;
    // The first polygons' portals: a member's funnel reads as many as a
    // dozen each time, twice an update, while its corridor rarely changes.
    mutable NavPortalCache m_Portals;
    int32_t m_Count = 0;
    int32_t m_Capacity = 0;
    uint8_t m_Flags = 0;
    uint32_t m_ChangeStamp = 0;
};
