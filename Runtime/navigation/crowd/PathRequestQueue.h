#pragma once
#include <cstdint>

#include "Runtime/navigation/core/NavMeshQuery.h"

/// The next request id after id: 1, 2, ... 0xFFFFFFFF, then 1 again (0
/// names no request).
inline uint32_t NextPathRequestId(uint32_t id) { return id == 0xFFFFFFFFu ? 1u : id + 1u; }

/// Up to 8 path searches held at once and run a little each update on the
/// queue's own query, round robin; results wait until fetched, and are
/// dropped by the third update that finds them unfetched.
class PathRequestQueue
{
public:
    static constexpr int kSlots = 8;
    static constexpr int kKeepAlive = 3;

    PathRequestQueue() = default;
    ~PathRequestQueue() { release(); }
    PathRequestQueue(const PathRequestQueue&) = delete;
    PathRequestQueue& operator=(const PathRequestQueue&) = delete;

    bool init(int maxPath, int maxNodes, const nmNavMesh* mesh);
    void release();
    /// 0 when every slot is in use.
    uint32_t request(NavPolyRef startRef, NavPolyRef endRef, const float* startPos, const float* endPos,
                     const nmQueryFilter* filter);
    void update(int iterationBudget);
    NavStatus status(uint32_t id) const;
    NavStatus fetchResult(uint32_t id, NavPolyRef* path, int* pathCount, uint32_t* changeStamp, int maxPath);
    void markStale(uint32_t id);
    /// Frees the slot holding id whatever its state: a search whose result
    /// nobody will fetch would spend later requests' budget.
    void cancel(uint32_t id);
    void setHeightQuery(const nmHeightQuery* heightQuery)
    {
        if (m_Query != nullptr)
            m_Query->setHeightQuery(heightQuery);
    }

private:
    struct Slot
    {
        uint32_t id;
        float startPos[3];
        float endPos[3];
        NavPolyRef startRef;
        NavPolyRef endRef;
        NavPolyRef* path;
        int32_t pathCount;
        NavStatus status;
        int32_t keepAlive;
        uint32_t changeStamp;
        nmQueryFilter filter;
    };

    Slot* find(uint32_t id);
    const Slot* find(uint32_t id) const;

    Slot m_Slots[kSlots] = {};
    uint32_t m_NextId = 1;
    int32_t m_MaxPath = 0;
    int32_t m_Head = 0;
    nmNavMeshQuery* m_Query = nullptr;
};
