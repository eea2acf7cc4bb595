/*
 * Orders pass items so that those sharing state tend to end up side by side, within the limits set
 * by layer, queue and transparent depth. The order exists twice: ComparePassItems compares two
 * items key by key, and MakeSortKey packs the same keys into five words that SortRenderPassItems
 * compares as integers. A change to one must be made in the other, or they will disagree.
 * SortRenderQueueForPrePass is separate and sorts whole entries, without pass keys.
 */
#include "Runtime/camera/renderloop/RenderQueueSort.h"

#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/material/Material.h"

#include <algorithm>
#include <cstring>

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
    // Slots count only when both entries have batch index 0.
    if (a.staticBatchIndex != b.staticBatchIndex || a.staticBatchIndex != 0)
        return 0;
    return Ascending(a.materialSlot, b.materialSlot);
}

// For opaque items this puts the first passes of a queue ahead of its later passes, whichever
// entry they belong to. Transparent items compare distance before it, so a far entry's later pass
// can precede a nearer entry's first pass.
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
    // With indices 0 and 3, the forward loops put 3 first and the vertex-lit loops 0.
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
    // Entry position settles the remaining ties: std::sort is not stable, so equal items could
    // otherwise come out in either order.
    return Ascending(itemA.entryIndex, itemB.entryIndex);
}
} // namespace

bool RenderPassItemBefore(const RenderPassItem& a, const RenderPassItem& b, const RenderQueueEntry* entries,
                          RenderQueueSortOrder order, UInt32 firstPassBit)
{
    return ComparePassItems(a, b, entries, order, firstPassBit) < 0;
}

namespace
{
/// Signed values to unsigned ones of the same order.
UInt64 Biased16(SInt16 value)
{
    // Flipping the sign bit moves negatives below positives: -1 becomes 0x7FFF and 0 becomes
    // 0x8000.
    return static_cast<UInt16>(value) ^ 0x8000u;
}

UInt64 Biased32(SInt32 value)
{
    return static_cast<UInt32>(value) ^ 0x80000000u;
}

/// A float to an unsigned key of the same order; both zeros compare equal.
UInt64 FloatKey(float value)
{
    // Turns -0.0 into 0.0, as their bits differ although the values compare equal.
    if (value == 0.0f)
        value = 0.0f;
    UInt32 bits;
    std::memcpy(&bits, &value, sizeof(bits));
    // Negatives of larger magnitude have larger bits, so they are inverted; positives get the top
    // bit to lie above them. -2.0 gives 0x3FFFFFFF, -1.0 gives 0x407FFFFF and 1.0 gives
    // 0xBF800000.
    return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}

/// The comparison's keys in its order: each word holds the keys that follow
/// one another in it; a key the order skips is 0.
RenderPassSortKey MakeSortKey(const RenderPassItem& item, const RenderQueueEntry& e, bool forward, bool transparent,
                              UInt32 firstPassBit)
{
    RenderPassSortKey key;
    // Layer in bits 48-63, order in 32-47, queue in 16-31, so an earlier key outweighs the later
    // ones.
    key.words[0] = Biased16(e.sortingLayerValue) << 48 | Biased16(e.sortingOrder) << 32 | Biased16(e.renderQueue) << 16;
    // Inverted because the smaller word goes first. It sits at bit 31, just above the lightmap
    // index in bits 15-30.
    const UInt64 notFirst = (item.passKey & firstPassBit) != 0 ? 0u : 1u;
    key.words[1] = (transparent ? FloatKey(e.sortDistance) : 0u) << 32 | notFirst << 31 |
                   static_cast<UInt64>(e.lightmapIndex) << 15;
    // The complement reverses the order for the forward loops: index 3 gives 0x7FFFFFFC, below the
    // 0x7FFFFFFF of index 0.
    const UInt64 batch = forward ? ~Biased32(e.staticBatchIndex) & 0xFFFFFFFFu : Biased32(e.staticBatchIndex);
    const UInt64 slot = e.staticBatchIndex == 0 ? e.materialSlot : 0u;
    key.words[2] = batch << 32 | slot << 16;
    key.words[3] = (forward ? Biased32(InstanceIDOf(e.shader)) : 0u) << 32 | Biased32(InstanceIDOf(e.material));
    // The complement is taken on 64 bits; without the mask its upper ones would, after the shift
    // by 24, overwrite the pass index in bits 56-63.
    const UInt64 nearestFirst = transparent ? 0u : ~FloatKey(e.sortDistance) & 0xFFFFFFFFu;
    key.words[4] = static_cast<UInt64>(item.passKey & 0xFFu) << 56 | nearestFirst << 24;
    key.item = item;
    return key;
}

bool SortKeyBefore(const RenderPassSortKey& a, const RenderPassSortKey& b)
{
    for (int i = 0; i < 5; ++i)
    {
        if (a.words[i] != b.words[i])
            return a.words[i] < b.words[i];
    }
    return a.item.entryIndex < b.item.entryIndex;
}
} // namespace

// Each key carries its item, so the sorted keys can be written straight back. Every entryIndex
// must lie inside entries; keys is scratch space and its old contents are lost.
void SortRenderPassItems(RenderPassItem* items, size_t count, const RenderQueueEntry* entries,
                         RenderQueueSortOrder order, UInt32 firstPassBit, dynamic_array<RenderPassSortKey>& keys)
{
    const bool forward = order == kSortForwardOpaque || order == kSortForwardTransparent;
    const bool transparent = order == kSortForwardTransparent || order == kSortVertexLitTransparent;
    keys.resize_uninitialized(count);
    for (size_t i = 0; i < count; ++i)
        keys[i] = MakeSortKey(items[i], entries[items[i].entryIndex], forward, transparent, firstPassBit);
    // A steady scene often hands its items over in order already: one pass
    // tells, where the sort would still compare n log n times.
    if (!std::is_sorted(keys.begin(), keys.end(), SortKeyBefore))
        std::sort(keys.begin(), keys.end(), SortKeyBefore);
    for (size_t i = 0; i < count; ++i)
        items[i] = keys[i].item;
}

// For callers with no key storage to reuse: the keys last only for this call.
void SortRenderPassItems(RenderPassItem* items, size_t count, const RenderQueueEntry* entries,
                         RenderQueueSortOrder order, UInt32 firstPassBit)
{
    dynamic_array<RenderPassSortKey> keys(kMemTempAlloc);
    SortRenderPassItems(items, count, entries, order, firstPassBit, keys);
}

// Moves the entries themselves, so positions noted earlier, such as an item's entryIndex, no
// longer hold afterwards. Distance is the last key, nearest first, for transparent queues too;
// entries equal in every key may come out in either order.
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
