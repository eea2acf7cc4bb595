// The canvas's item lists: slots stay put when entries leave, and only the
// lists' own entries are let go.
#include "Runtime/gui/canvas/CanvasItemLists.h"

#include <gtest/gtest.h>

namespace
{
// An entry and its lists refer to each other: the entry holds the lists' address and its own slot
// number, and null with -1 means it is in no lists.
void ExpectEntered(const CanvasListEntry& entry, const CanvasItemLists* lists, int index)
{
    EXPECT_EQ(entry.lists, lists);
    EXPECT_EQ(entry.index, index);
}

TEST(CanvasItemLists, RemovedEntriesLeaveANullSlotAndLaterEntriesGoAtTheEnd)
{
    CanvasItemLists lists;
    CanvasListEntry entries[4];
    for (int i = 0; i < 3; ++i)
        CanvasItemLists::Add(entries[i], lists);
    // Marks the record of the slot about to be emptied, so that a 0 in the record added later
    // shows it is a fresh one.
    lists.itemData[1].flag = 7;
    // Lowered here so that the check below sees only what Remove raises.
    lists.itemsChanged = lists.itemDataChanged = false;

    CanvasItemLists::Remove(entries[1], lists);
    ExpectEntered(entries[1], nullptr, -1);
    // The slot is nulled, not erased: entries[2] keeps index 2, which would otherwise name the
    // wrong slot.
    EXPECT_EQ(lists.items.size(), 3u);
    EXPECT_EQ(lists.items[1], nullptr);
    EXPECT_TRUE(lists.itemsChanged && lists.itemDataChanged);

    CanvasItemLists::Add(entries[3], lists);
    // Three slots exist, one of them null, so the new index is 3; the hole at 1 is not filled.
    ExpectEntered(entries[3], &lists, 3);
    EXPECT_EQ(lists.items[3], &entries[3]);
    EXPECT_EQ(lists.itemData.size(), 4u);
    EXPECT_EQ(lists.itemData[3].flag, 0);
    ExpectEntered(entries[2], &lists, 2);
    // The lists point at entries on this stack frame, so they let go while the entries still
    // exist.
    CanvasItemLists::Release(lists);
}

TEST(CanvasItemLists, RemovingAnEntryNotEnteredHereOnlyRaisesTheFlags)
{
    CanvasItemLists lists, other;
    CanvasListEntry loose, foreign, mine;
    CanvasItemLists::Add(mine, lists);
    CanvasItemLists::Add(foreign, other);
    lists.itemsChanged = lists.itemDataChanged = false;

    CanvasItemLists::Remove(loose, lists);
    // Both foreign and mine have index 0, each in its own lists. Going by the index alone would
    // empty mine's slot.
    CanvasItemLists::Remove(foreign, lists);
    EXPECT_TRUE(lists.itemsChanged && lists.itemDataChanged);
    ExpectEntered(loose, nullptr, -1);
    ExpectEntered(foreign, &other, 0);
    ExpectEntered(mine, &lists, 0);
    EXPECT_EQ(lists.items[0], &mine);
    EXPECT_EQ(other.items[0], &foreign);
    CanvasItemLists::Release(lists);
    CanvasItemLists::Release(other);
}

TEST(CanvasItemLists, AddingAnEnteredEntryMovesItOutOfItsOldLists)
{
    CanvasItemLists first, second;
    CanvasListEntry entry;
    CanvasItemLists::Add(entry, first);
    // No Remove comes first: Add itself empties slot 0 of the old lists.
    CanvasItemLists::Add(entry, second);
    ExpectEntered(entry, &second, 0);
    EXPECT_EQ(first.items[0], nullptr);
    CanvasItemLists::Release(first);
    CanvasItemLists::Release(second);
}

TEST(CanvasItemLists, DetachAllLetsGoOfItsOwnEntriesAndKeepsTheMemory)
{
    CanvasItemLists lists, other;
    CanvasListEntry own[3], foreign;
    for (CanvasListEntry& entry : own)
        CanvasItemLists::Add(entry, lists);
    // own[1] is detached already, which frees slot 1 to be overwritten by hand below.
    CanvasItemLists::Remove(own[1], lists);
    CanvasItemLists::Add(foreign, other);
    // A stale slot naming another canvas's entry is skipped, not detached.
    lists.items[1] = &foreign;
    const size_t capacity = lists.items.capacity();

    CanvasItemLists::DetachAll(lists);
    EXPECT_EQ(lists.items.size(), 0u);
    EXPECT_EQ(lists.itemData.size(), 0u);
    EXPECT_EQ(lists.items.capacity(), capacity);
    ExpectEntered(own[0], nullptr, -1);
    ExpectEntered(own[2], nullptr, -1);
    ExpectEntered(foreign, &other, 0);

    // The lists can be filled again after DetachAll, and this gives Release an entry to let go.
    CanvasItemLists::Add(own[0], lists);
    CanvasItemLists::Release(lists);
    ExpectEntered(own[0], nullptr, -1);
    // Unlike DetachAll, Release gives the storage back too.
    EXPECT_EQ(lists.items.capacity(), 0u);
    EXPECT_EQ(lists.itemData.size(), 0u);
    EXPECT_EQ(lists.items.begin(), nullptr);
    CanvasItemLists::Release(other);
}
} // namespace
