/*
 * Tests the growable array and the list that recycles identifiers. The array cases follow its
 * storage through growth, copy, move, borrowing and failure, and ask the memory manager which
 * allocator holds it, since the label given at construction has to survive each of these. Captured
 * console output shows what the calls reported, or that they reported nothing. The identifier
 * cases check the order of reuse and the refusal of identifiers that are not in use.
 */
#include "Runtime/core/memory/dynamic_array.h"

#include "Runtime/core/memory/BaseAllocator.h"
#include "Runtime/core/memory/IDFreeList.h"
#include "Runtime/core/memory/tests/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Asks by address, so the answer shows where the storage really lies, not which label the array
// claims. Storage that no allocator knows, such as a stack array, gives "none".
const char* ArrayOwnerName(const void* ptr)
{
    BaseAllocator* owner = GetMemoryManager().GetAllocatorContaining(ptr);
    return owner ? owner->GetName() : "none";
}
} // namespace

TEST(dynamic_array, CapacityDoublesFromOne)
{
    dynamic_array<int> array;
    EXPECT_EQ(array.get_memory_label(), kMemDynamicArray);
    std::vector<size_t> capacities;
    for (int i = 0; i < 9; ++i)
    {
        array.push_back(i * 10);
        capacities.push_back(array.capacity());
    }
    // Storage grows only when full: the fifth element takes it from 4 to 8, the ninth from 8 to
    // 16.
    EXPECT_EQ(capacities, (std::vector<size_t>{1, 2, 4, 4, 8, 8, 8, 8, 16}));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(array[i], i * 10);
    EXPECT_EQ(array.back(), 80);
    array.clear_dealloc();
    EXPECT_EQ(array.size(), 0u);
    EXPECT_EQ(array.capacity(), 0u);
    EXPECT_EQ(array.data(), nullptr);
}

TEST(dynamic_array, StorageCarriesTheLabel)
{
    dynamic_array<float> geometry(kMemGeometry);
    geometry.resize_initialized(100, 1.5f);
    EXPECT_STREQ(ArrayOwnerName(geometry.data()), "ALLOC_GFX");
    // Far beyond the 100 elements held, so the storage has to grow; the label and the elements
    // must come through.
    geometry.reserve(10000);
    EXPECT_STREQ(ArrayOwnerName(geometry.data()), "ALLOC_GFX") << "growth stays under the label";
    EXPECT_EQ(geometry[99], 1.5f);

    dynamic_array<float> copy(geometry);
    EXPECT_STREQ(ArrayOwnerName(copy.data()), "ALLOC_GFX");
    EXPECT_EQ(copy.size(), 100u);
    dynamic_array<float> moved(std::move(copy));
    EXPECT_EQ(moved.size(), 100u);
    EXPECT_EQ(copy.data(), nullptr);

    // The element type asks for more than the usual 16-byte alignment, so the array has to pass
    // the type's own alignment on to the allocator.
    struct alignas(64) Wide
    {
        float values[16];
    };
    dynamic_array<Wide> wide(kMemDefault);
    wide.resize_uninitialized(3);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide.data()) % 64, 0u);
}

TEST(dynamic_array, BorrowedStorageIsCopiedNeverFreed)
{
    int borrowed[4] = {1, 2, 3, 4};
    {
        dynamic_array<int> array(kMemTexture);
        // The borrowed range is full from the start, 4 of 4, so the next push_back() must move to
        // storage of the array's own, doubled to 8.
        array.assign_external(borrowed, borrowed + 4);
        EXPECT_FALSE(array.owns_data());
        EXPECT_EQ(array.capacity(), 4u);
        EXPECT_EQ(array.data(), borrowed);
        array[0] = 10; // writes through to the borrowed storage

        array.push_back(5);
        EXPECT_TRUE(array.owns_data());
        EXPECT_NE(array.data(), borrowed);
        EXPECT_EQ(array.capacity(), 8u);
        EXPECT_STREQ(ArrayOwnerName(array.data()), "ALLOC_GFX");
        EXPECT_EQ(array.size(), 5u);
        EXPECT_EQ(array[0], 10);
        EXPECT_EQ(array[4], 5);
        // Changes the array's own copy, unlike the write to array[0] before the growth, which
        // reached the borrowed array.
        array[1] = 20;
    }
    EXPECT_EQ(borrowed[1], 2) << "the borrowed storage is left as it was";
    {
        ConsoleCapture console;
        dynamic_array<int> array;
        // Two elements in room for four: the 7 goes into borrowed[2] over the 3, and no storage is
        // allocated.
        array.assign_external(borrowed, 2, 4);
        array.push_back(7);
        EXPECT_EQ(array.data(), borrowed) << "room left in the borrowed storage";
        array.clear_dealloc();
        EXPECT_EQ(console.text(), "") << "letting borrowed storage go frees nothing";
    }
    EXPECT_EQ(borrowed[2], 7);
}

TEST(dynamic_array, EditingKeepsOrder)
{
    dynamic_array<int> array = {1, 2, 4};
    array.insert(array.begin() + 2, 3);
    // The argument refers into the array's own storage, so its value must be taken before that
    // storage is let go. The array is now 1, 2, 3, 4, 1, and the erase leaves 2, 3, 4, 1.
    array.push_back(array[0]); // an element of its own storage while it grows
    array.erase(array.begin());
    EXPECT_EQ(std::vector<int>(array.begin(), array.end()), (std::vector<int>{2, 3, 4, 1}));
    array.pop_back();
    array.resize_initialized(5, 9);
    EXPECT_EQ(std::vector<int>(array.begin(), array.end()), (std::vector<int>{2, 3, 4, 9, 9}));
    dynamic_array<int> other;
    other = array;
    array.clear();
    EXPECT_TRUE(array.empty());
    EXPECT_EQ(other.size(), 5u);
}

// An empty range erased anywhere, also from an array that never had storage
// (the sanitized build stops on a null pointer handed to the C library).
TEST(dynamic_array, ErasingAnEmptyRangeChangesNothing)
{
    dynamic_array<int> never;
    EXPECT_EQ(never.erase(never.begin(), never.end()), never.end());
    EXPECT_TRUE(never.empty());
    dynamic_array<int> array = {1, 2, 3};
    array.erase(array.begin() + 1, array.begin() + 1);
    array.erase(array.end(), array.end());
    EXPECT_EQ(std::vector<int>(array.begin(), array.end()), (std::vector<int>{1, 2, 3}));
    array.erase(array.begin() + 1, array.end());
    EXPECT_EQ(std::vector<int>(array.begin(), array.end()), (std::vector<int>{1}));
}

TEST(dynamic_array, GrowthWithoutMemoryThrowsAndKeepsTheArray)
{
    dynamic_array<char> array(kMemDefault);
    array.push_back('a');
    ConsoleCapture console;
    // The two calls fail differently: reserve() returns false, while resize_uninitialized()
    // throws. Neither may touch the element already held.
    EXPECT_FALSE(array.reserve(size_t(1) << 62));
    EXPECT_THROW(array.resize_uninitialized(size_t(1) << 62), std::bad_alloc);
    EXPECT_EQ(array.size(), 1u);
    EXPECT_EQ(array[0], 'a');
    EXPECT_NE(console.text().find("Could not allocate memory"), std::string::npos);
}

TEST(IDFreeList, HandsOutFreedIdentifiersFirst)
{
    IDFreeList ids;
    EXPECT_EQ(ids.Allocate(), 1);
    EXPECT_EQ(ids.Allocate(), 2);
    EXPECT_EQ(ids.Allocate(), 3);
    // Identifiers come back last freed first: 1, then 2. As 3 is still in use, counting goes on
    // with 4 once the list is empty.
    ids.Free(2);
    ids.Free(1);
    EXPECT_EQ(ids.Allocate(), 1);
    EXPECT_EQ(ids.Allocate(), 2);
    EXPECT_EQ(ids.Allocate(), 4);
    EXPECT_EQ(ids.Allocate(), 5);
}

TEST(IDFreeList, IdentifiersNeverHandedOutAreRefused)
{
    IDFreeList ids;
    ids.Allocate();
    ConsoleCapture console;
    // Only 1 has been handed out, so 2 is the nearest identifier that must be refused. The others
    // try zero, a negative number and one far out of range.
    for (int id : {0, -3, 2, 1000})
        ids.Free(id);
    EXPECT_EQ(console.Count("IDFreeList: freeing identifier"), 4u);
    EXPECT_EQ(ids.Allocate(), 2) << "the list is unharmed";
}
