#include "Runtime/gui/canvas/CanvasItemLists.h"

namespace
{
void MarkChanged(CanvasItemLists& lists)
{
    lists.itemsChanged = true;
    lists.itemDataChanged = true;
}

/// Only entries that are entered in these lists are let go: a slot may be
/// null (a removed entry) or, after a bad remove, name another canvas's entry.
void DetachEntries(CanvasItemLists& lists)
{
    for (size_t i = 0; i < lists.items.size(); ++i)
    {
        CanvasListEntry* entry = lists.items[i];
        if (entry == nullptr || entry->lists != &lists)
            continue;
        entry->lists = nullptr;
        entry->index = -1;
    }
}
} // namespace

void CanvasItemLists::Add(CanvasListEntry& entry, CanvasItemLists& lists)
{
    // Entered twice, the entry's old slot would outlive the renderer.
    if (entry.lists != nullptr)
        Remove(entry, *entry.lists);
    entry.lists = &lists;
    entry.index = static_cast<SInt32>(lists.itemData.size());
    CanvasItemData record;
    record.flag = 0;
    lists.itemData.push_back(record);
    lists.items.push_back(&entry);
    MarkChanged(lists);
}

void CanvasItemLists::Remove(CanvasListEntry& entry, CanvasItemLists& lists)
{
    // An entry entered in other lists stays there: clearing its index in
    // these would free a foreign slot and leave its own one dangling. A slot
    // outside the list is never written.
    if (entry.lists == &lists)
    {
        const size_t index = static_cast<size_t>(entry.index);
        if (entry.index >= 0 && index < lists.items.size() && lists.items[index] == &entry)
            lists.items[index] = nullptr;
        entry.lists = nullptr;
        entry.index = -1;
    }
    MarkChanged(lists);
}

void CanvasItemLists::DetachAll(CanvasItemLists& lists)
{
    DetachEntries(lists);
    lists.items.resize_uninitialized(0);
    lists.itemData.resize_uninitialized(0);
}

void CanvasItemLists::Release(CanvasItemLists& lists)
{
    DetachEntries(lists);
    lists.items.clear_dealloc();
    lists.itemData.clear_dealloc();
}
