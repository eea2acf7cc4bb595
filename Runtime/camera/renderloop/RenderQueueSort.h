#pragma once
// The orders the render loops draw in. The forward and vertex-lit loops sort
// 8-byte pass items (entry position and pass key), so entries never move and
// the entry position is the last tie-break; the pre-pass order sorts the
// entries themselves and leaves equal ones unordered.
//
// The pass-item sort first packs each item's keys into five words, so a
// comparison is a few integer compares instead of a walk through two entries
// and their material and shader: comparing the entries directly took a fifth
// of a frame of 1,000 sprites. The packed order is the comparison's order
// exactly (RenderPassItemBefore keeps the comparison, as the reference).

#include "Runtime/camera/renderloop/RenderQueueEntry.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/core/utilities/BaseTypes.h"

#include <cstddef>

struct RenderPassItem
{
    UInt32 entryIndex;
    /// Its layout is the loop's own; the pass index is always the low byte.
    UInt32 passKey;
};

enum RenderQueueSortOrder
{
    kSortForwardOpaque = 0,
    kSortForwardTransparent,
    kSortVertexLitOpaque,
    kSortVertexLitTransparent,
};

/// A pass item with the keys of its order packed into words that compare as
/// unsigned integers, most significant first, then its entry position.
struct RenderPassSortKey
{
    UInt64 words[5];
    RenderPassItem item;
};

/// Sorts pass items over their entries in one of the loops' orders;
/// firstPassBit is the pass key's flag of an entry's first usable pass.
/// keys is working storage, kept by the caller so a steady frame reuses it.
void SortRenderPassItems(RenderPassItem* items, size_t count, const RenderQueueEntry* entries,
                         RenderQueueSortOrder order, UInt32 firstPassBit, dynamic_array<RenderPassSortKey>& keys);
/// The same with working storage of its own.
void SortRenderPassItems(RenderPassItem* items, size_t count, const RenderQueueEntry* entries,
                         RenderQueueSortOrder order, UInt32 firstPassBit);

/// True when a is drawn before b; for tests and the loops' own checks.
bool RenderPassItemBefore(const RenderPassItem& a, const RenderPassItem& b, const RenderQueueEntry* entries,
                          RenderQueueSortOrder order, UInt32 firstPassBit);

/// The pre-pass loop's order of the entries themselves.
void SortRenderQueueForPrePass(RenderQueueEntry* entries, size_t count);

