/*
 * Checks that a HandleTable gives out opaque values which lead back to an object only in the table
 * that made them and only until they are removed. The first test takes one handle through adding,
 * resolving, removal and slot reuse beside two other tables. The second empties a table in one
 * call and then uses it again. The objects are local ints, and just their addresses matter as
 * identity.
 */
#include "Runtime/core/utilities/HandleTable.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(HandleTable, HandlesResolveOnlyWhileTheirObjectLivesInTheirTable)
{
    int first = 1;
    int second = 2;
    HandleTable table;
    HandleTable other;
    void* a = table.Add(&first);
    void* b = table.Add(&second);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(table.Add(nullptr), nullptr);
    EXPECT_EQ(table.Resolve(a), &first);
    EXPECT_EQ(table.Resolve(b), &second);
    EXPECT_EQ(other.Resolve(a), nullptr) << "another table's handle";
    // Tables made one after another never share their values.
    HandleTable third;
    void* fromOther = other.Add(&first);
    void* fromThird = third.Add(&first);
    EXPECT_EQ(table.Resolve(fromOther), nullptr);
    EXPECT_EQ(other.Resolve(fromThird), nullptr);
    EXPECT_EQ(third.Resolve(fromOther), nullptr);
    EXPECT_EQ(table.Resolve(&first), nullptr) << "a pointer is no handle";
    EXPECT_EQ(table.Resolve(nullptr), nullptr);
    EXPECT_EQ(table.GetLiveCount(), 2u);

    // Remove hands back the object it took out, so a second call with the same handle gives null
    // and not the object again.
    EXPECT_EQ(table.Remove(a), &first);
    EXPECT_EQ(table.Remove(a), nullptr);
    EXPECT_EQ(table.Resolve(a), nullptr);
    // The slot is used again under a new generation: the old value stays dead.
    void* again = table.Add(&first);
    EXPECT_NE(again, a);
    EXPECT_EQ(table.Resolve(a), nullptr);
    EXPECT_EQ(table.Resolve(again), &first);
}

TEST(HandleTable, RemoveAllGivesBackEveryObjectAndKillsEveryHandle)
{
    int values[3] = {1, 2, 3};
    HandleTable table;
    void* handles[3];
    for (int i = 0; i < 3; ++i)
        handles[i] = table.Add(&values[i]);
    // Leaves a free slot between two used ones, so RemoveAll has to return two pointers, not
    // three.
    table.Remove(handles[1]);

    std::vector<void*> removed = table.RemoveAll();
    // Sorted because whole vectors are compared below; addresses within one array rise with the
    // index, so &values[0] comes first.
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, (std::vector<void*>{&values[0], &values[2]}));
    EXPECT_EQ(table.GetLiveCount(), 0u);
    for (void* handle : handles)
        EXPECT_EQ(table.Resolve(handle), nullptr);
    // The table is usable afterwards, with fresh values.
    void* fresh = table.Add(&values[1]);
    EXPECT_EQ(table.Resolve(fresh), &values[1]);
    EXPECT_EQ(table.GetLiveCount(), 1u);
    for (void* handle : handles)
        EXPECT_NE(fresh, handle);
}
