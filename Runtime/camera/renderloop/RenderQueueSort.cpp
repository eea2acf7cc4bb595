#include "Runtime/camera/renderloop/RenderQueueSort.h"

#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/material/Material.h"

#include <algorithm>

namespace
{
int InstanceIDOf(const Object* object)
{
    return object != nullptr ? object->GetInstanceID() : 0;
}

/// -1 when a goes first, 1 when b does, 0 when this key does not decide.
template <typename T>
int Ascending(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

template <typename T>
int Descending(T a, T b)
{
    return Ascending(b, a);
}

/// Entries of a static batch are never told apart by their slot.
int MaterialSlotWhenUnbatched(const RenderQueueEntry& a, const RenderQueueEntry& b)
{
    if (a.staticBatchIndex != b.staticBatchIndex || a.staticBatchIndex != 0)
        return 0;
    return Ascending(a.materialSlot, b.materialSlot);
}

int FirstPass(UInt32 keyA, UInt32 keyB, UInt32 firstPassBit)
{
    const bool firstA = (keyA & firstPassBit) != 0;
    const bool firstB = (keyB & firstPassBit) != 0;
    return firstA == firstB ? 0 : (firstA ? -1 : 1);
}

int ComparePassItems(const RenderPassItem& itemA, const RenderPassItem& itemB, const RenderQueueEntry* entries,
                     RenderQueueSortOrder order, UInt32 firstPassBit)
{
    const RenderQueueEntry& a = entries[itemA.entryIndex];
    const RenderQueueEntry& b = entries[itemB.entryIndex];
    const bool forward = order == kSortForwardOpaque || order == kSortForwardTransparent;
    const bool transparent = order == kSortForwardTransparent || order == kSortVertexLitTransparent;
    int c;
    if ((c = Ascending(a.sortingLayerValue, b.sortingLayerValue)) != 0)
        return c;
    if ((c = Ascending(a.sortingOrder, b.sortingOrder)) != 0)
        return c;
    if ((c = Ascending(a.renderQueue, b.renderQueue)) != 0)
        return c;
    // Transparent geometry is drawn back to front before anything else is compared.
    if (transparent && (c = Ascending(a.sortDistance, b.sortDistance)) != 0)
        return c;
    if ((c = FirstPass(itemA.passKey, itemB.passKey, firstPassBit)) != 0)
        return c;
    if ((c = Ascending(a.lightmapIndex, b.lightmapIndex)) != 0)
        return c;
    c = forward ? Descending(a.staticBatchIndex, b.staticBatchIndex) : Ascending(a.staticBatchIndex, b.staticBatchIndex);
    if (c != 0)
        return c;
    if ((c = MaterialSlotWhenUnbatched(a, b)) != 0)
        return c;
    if (forward && (c = Ascending(InstanceIDOf(a.shader), InstanceIDOf(b.shader))) != 0)
        return c;
    if ((c = Ascending(InstanceIDOf(a.material), InstanceIDOf(b.material))) != 0)
        return c;
    if ((c = Ascending(itemA.passKey & 0xFFu, itemB.passKey & 0xFFu)) != 0)
        return c;
    // Opaque geometry: nearest first, to reject hidden pixels early.
    if (!transparent && (c = Descending(a.sortDistance, b.sortDistance)) != 0)
        return c;
    return Ascending(itemA.entryIndex, itemB.entryIndex);
}
} // namespace

bool RenderPassItemBefore(const RenderPassItem& a, const RenderPassItem& b, const RenderQueueEntry* entries,
                          RenderQueueSortOrder order, UInt32 firstPassBit)
{
    return ComparePassItems(a, b, entries, order, firstPassBit) < 0;
}

void SortRenderPassItems(RenderPassItem* items, size_t count, const RenderQueueEntry* entries,
                         RenderQueueSortOrder order, UInt32 firstPassBit)
{
    std::sort(items, items + count, [&](const RenderPassItem& a, const RenderPassItem& b) {
        return ComparePassItems(a, b, entries, order, firstPassBit) < 0;
    });
}

void SortRenderQueueForPrePass(RenderQueueEntry* entries, size_t count)
{
    std::sort(entries, entries + count, [](const RenderQueueEntry& a, const RenderQueueEntry& b) {
        int c;
        if ((c = Ascending(a.sortingLayerValue, b.sortingLayerValue)) != 0)
            return c < 0;
        if ((c = Ascending(a.sortingOrder, b.sortingOrder)) != 0)
            return c < 0;
        if ((c = Ascending(a.renderQueue, b.renderQueue)) != 0)
            return c < 0;
        if ((c = Ascending(a.lightmapIndex, b.lightmapIndex)) != 0)
            return c < 0;
        if ((c = Descending(a.staticBatchIndex, b.staticBatchIndex)) != 0)
            return c < 0;
        if ((c = Ascending(InstanceIDOf(a.material), InstanceIDOf(b.material))) != 0)
            return c < 0;
        return Descending(a.sortDistance, b.sortDistance) < 0;
    });
}
