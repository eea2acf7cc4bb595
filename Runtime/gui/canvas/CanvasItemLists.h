#pragma once
// The lists in which a UI canvas keeps the UI renderers under it: an item
// list of entries (each renderer holds two) and, in step with it, a list of
// per-item records the canvas fills when it rebuilds. Slot i of both belongs
// to the entry whose index is i; a removed entry leaves a null slot, so the
// indices of the others stay. Every add and remove raises both change flags.
// Main thread.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/core/utilities/BaseTypes.h"
#include "Runtime/gui/canvas/CanvasEntry.h"

struct CanvasItemLists;

/// Where one renderer is entered: its lists and slot (null and -1 when not).
struct CanvasListEntry
{
    CanvasItemLists* lists = nullptr;
    SInt32 index = -1;

    bool IsEntered() const { return lists != nullptr; }
};

/// One item's record; Add clears its flag, the renderer entered in its
/// slot pushes its values into the entry.
struct CanvasItemData
{
    UInt8 flag = 0;
    CanvasEntry entry;
};

struct CanvasItemLists
{
    dynamic_array<CanvasListEntry*> items{kMemRenderer};
    dynamic_array<CanvasItemData> itemData{kMemRenderer};
    /// The canvas transform's world-to-local matrix.
    Matrix4x4f worldToCanvas = Matrix4x4f::identity;
    bool itemsChanged = false;
    bool itemDataChanged = false;

    /// Enters the entry at the end of both lists; an entry still entered
    /// somewhere is removed there first.
    static void Add(CanvasListEntry& entry, CanvasItemLists& lists);
    /// Takes the entry out of its slot when it is entered in these lists;
    /// either way the change flags are raised.
    static void Remove(CanvasListEntry& entry, CanvasItemLists& lists);
    /// Lets go of every entry of these lists; both lists end empty and keep
    /// their memory.
    static void DetachAll(CanvasItemLists& lists);
    /// As DetachAll, then frees the memory of both lists.
    static void Release(CanvasItemLists& lists);
};
