/*
 * Drives labelled allocation, global new and the allocation records against the process's one
 * memory manager, and checks where blocks land, what is counted and what is printed. A label picks
 * the allocator when a block is made; on resize and free the present owner is found from the
 * address, so most tests allocate, ask OwnerName, then free under the same or another label. The
 * manager must already be active and the calling thread attached before the tests run. Since its
 * allocators are shared by all the tests, byte and record counts are compared with a value read at
 * the start and each test gives back what it took. Output is checked through a ConsoleCapture made
 * before the call that prints.
 */
#include "Runtime/core/memory/MemoryManager.h"

#include "Runtime/core/memory/AllocationRecord.h"
#include "Runtime/core/memory/BaseAllocator.h"
#include "Runtime/core/memory/IphoneNewLabelAllocator.h"
#include "Runtime/core/memory/tests/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Raised by Probe's constructor and lowered by its destructor in TypedObjectsUnderALabel. It
// stands out here because a struct local to a function cannot use that function's ordinary local
// variables.
int g_LiveProbes = 0;

// The address is looked up and not read through, so this may also be asked about blocks already
// freed. "none" stands in for a null owner and lets the result go straight into a string
// comparison.
const char* OwnerName(const void* ptr)
{
    BaseAllocator* owner = GetMemoryManager().GetAllocatorContaining(ptr);
    return owner ? owner->GetName() : "none";
}

// Finds a registered allocator by its exact name, or gives null. Callers use the result unchecked,
// so they must ask for a name that is in kOverviewOrder.
BaseAllocator* Named(const char* name)
{
    MemoryManager& manager = GetMemoryManager();
    for (int i = 0; i < manager.GetAllocatorCount(); ++i)
        if (std::strcmp(manager.GetRegisteredAllocator(i)->GetName(), name) == 0)
            return manager.GetRegisteredAllocator(i);
    return nullptr;
}

// The order is part of what OverviewEnd checks. The fallback heap and the threads' temporary
// stacks own blocks too but have no line in the overview.
const char* const kOverviewOrder[] = {"ALLOC_DEFAULT", "IOS new_delete", "ALLOC_GAMEOBJECT", "ALLOC_GFX",
                                      "ALLOC_PROFILER"};

// Reads "<digits>B" at text[at]; false when it is not there.
bool SkipBytes(const std::string& text, size_t& at)
{
    // Remembered to tell "no digits" from "some digits": a bare "B" must fail. With "120B |" at 0,
    // the loop stops at 3, finds the B and leaves at on 4. On failure at may already stand past
    // the digits, so the caller has to give up.
    size_t start = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
        ++at;
    if (at == start || at >= text.size() || text[at] != 'B')
        return false;
    ++at;
    return true;
}

bool SkipText(const std::string& text, size_t& at, const std::string& expected)
{
    // compare looks at no more than what is left of text, so a text that ends early is a mismatch
    // and not an overrun. On a mismatch at stays where it was.
    if (text.compare(at, expected.size(), expected) != 0)
        return false;
    at += expected.size();
    return true;
}

// Where the overview starting at text[at] ends: one line per allocator, in
// registration order. npos when it does not read so.
size_t OverviewEnd(const std::string& text, size_t at)
{
    // at is this function's own copy and serves as the cursor that both helpers move along.
    if (!SkipText(text, at, "Memory overview\n\n"))
        return std::string::npos;
    for (const char* name : kOverviewOrder)
    {
        // The || chain runs left to right and stops at the first failure, so each piece is read
        // where the one before it ended. The leading newline here and the closing one leave an
        // empty line between entries.
        if (!SkipText(text, at, std::string("\n[ ") + name + " ] used: ") || !SkipBytes(text, at) ||
            !SkipText(text, at, " | peak: ") || !SkipBytes(text, at) || !SkipText(text, at, " | reserved: ") ||
            !SkipBytes(text, at) || !SkipText(text, at, " \n"))
            return std::string::npos;
    }
    return at;
}
} // namespace

TEST(MemoryManager, LabelsMapToTheirAllocators)
{
    MemoryManager& manager = GetMemoryManager();
    // An assertion that ends the test, because an inactive manager sends every label to the
    // fallback heap and each check below would fail for that one reason.
    ASSERT_TRUE(manager.IsActive());
    for (MemoryLabel label = 0; label < kMemLabelCount; ++label)
    {
        // The switch lists just the exceptions. A newly added label is therefore expected in the
        // general heap until it gets a case here.
        const char* expected = "ALLOC_DEFAULT";
        switch (label)
        {
        case kMemNewDelete: expected = "IOS new_delete"; break;
        case kMemDynamicGeometry: case kMemVertexData: case kMemImmediateGeometry: case kMemGeometry:
        case kMemBatchedGeometry: case kMemTexture: expected = "ALLOC_GFX"; break;
        case kMemBaseObject: expected = "ALLOC_GAMEOBJECT"; break;
        case kMemProfiler: case kMemMemoryProfiler: case kMemMemoryProfilerString: expected = "ALLOC_PROFILER"; break;
        // Static strings stay on the fallback heap even while the manager is active.
        case kMemStaticString: expected = "ALLOC_FALLBACK"; break;
        case kMemTempAlloc: expected = "ALLOC_TEMP_THREAD"; break;
        default: break;
        }
        EXPECT_STREQ(manager.GetAllocator(label)->GetName(), expected) << GetMemoryLabelName(label);
    }
    // Labels beyond either end of the table are served by the general heap, so a bad label still
    // yields memory.
    EXPECT_STREQ(manager.GetAllocator(200)->GetName(), "ALLOC_DEFAULT") << "a label past the table";
    EXPECT_STREQ(manager.GetAllocator(-1)->GetName(), "ALLOC_DEFAULT");
    EXPECT_STREQ(GetMemoryLabelName(kMemTempAlloc), "TempAlloc");
    EXPECT_STREQ(GetMemoryLabelName(kMemWinRTTLS), "WinRTTLS");
    EXPECT_STREQ(GetMemoryLabelName(86), "Custom");
    // Pins two labels to their numbers: adding or removing a label below them shifts the values
    // and fails here.
    EXPECT_EQ(kMemTempAlloc, 78);
    EXPECT_EQ(kMemTypeTree, 64);
}

TEST(MemoryManager, AlignmentIsRoundedToSixteenAndHonoured)
{
    // These five labels lead to five different allocators, so the alignment rule is checked in
    // each of those heaps.
    for (MemoryLabel label : {kMemDefault, kMemNewDelete, kMemTempAlloc, kMemStaticString, kMemTexture})
    {
        for (size_t alignment : {size_t(1), size_t(4), size_t(16), size_t(32), size_t(64), size_t(48)})
        {
            void* ptr = AllocateLabelled(24, alignment, label);
            ASSERT_NE(ptr, nullptr);
            // Up to 16 the result is 16. 48 is no power of two and goes up to the next one, 64; 32
            // and 64 stay as they are.
            size_t expected = alignment <= 16 ? 16 : (alignment == 48 ? 64 : alignment);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(ptr) % expected, 0u) << GetMemoryLabelName(label) << " " << alignment;
            FreeLabelled(ptr, label);
        }
    }
}

TEST(MemoryManager, BlocksMayBeFreedUnderAnyLabel)
{
    BaseAllocator* gfx = Named("ALLOC_GFX");
    size_t before = gfx->GetAllocatedBytes();
    void* texture = AllocateLabelled(1000, 16, kMemTexture);
    EXPECT_STREQ(OwnerName(texture), "ALLOC_GFX");
    // The statistic grows by exactly the size asked for, with no header or padding counted in.
    EXPECT_EQ(gfx->GetAllocatedBytes(), before + 1000);
    // Freed under a label that maps to ALLOC_GFX's neighbour, the general heap. The count below
    // still drops in ALLOC_GFX, since the address decides who takes the block back.
    FreeLabelled(texture, kMemDefault);
    EXPECT_EQ(gfx->GetAllocatedBytes(), before);

    struct Case
    {
        MemoryLabel allocatedAs;
        MemoryLabel freedAs;
        const char* owner;
    };
    const Case cases[] = {
        {kMemNewDelete, kMemTexture, "IOS new_delete"}, {kMemStaticString, kMemDefault, "ALLOC_FALLBACK"},
        {kMemBaseObject, kMemNewDelete, "ALLOC_GAMEOBJECT"}, {kMemTempAlloc, kMemDefault, "ALLOC_TEMP_THREAD"},
        {kMemProfiler, kMemTempAlloc, "ALLOC_PROFILER"},
    };
    for (const Case& c : cases)
    {
        void* ptr = AllocateLabelled(64, 16, c.allocatedAs);
        BaseAllocator* owner = GetMemoryManager().GetAllocatorContaining(ptr);
        ASSERT_NE(owner, nullptr);
        EXPECT_STREQ(owner->GetName(), c.owner);
        // Read while the block is live, so a correct free must bring it down by exactly 64.
        size_t live = owner->GetAllocatedBytes();
        FreeLabelled(ptr, c.freedAs);
        // The C library heap keeps no statistics; the pool heap claims its whole range.
        if (std::strcmp(c.owner, "IOS new_delete") == 0)
            EXPECT_FALSE(owner->Contains(ptr));
        else
            EXPECT_EQ(owner->GetAllocatedBytes(), live - 64) << c.owner;
    }
}

TEST(MemoryManager, ReallocateMovesBlocksBetweenAllocators)
{
    // From the C library heap, which records no sizes: the bytes must come along.
    char* ptr = static_cast<char*>(AllocateLabelled(100, 16, kMemNewDelete));
    // Each byte holds its own index, so bytes lost or shifted by a move show up as a wrong value.
    for (int i = 0; i < 100; ++i)
        ptr[i] = static_cast<char>(i);
    ptr = static_cast<char*>(ReallocateLabelled(ptr, 300, 16, kMemDefault));
    EXPECT_STREQ(OwnerName(ptr), "ALLOC_DEFAULT");
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(ptr[i], static_cast<char>(i));

    // Shrinking from 300 to 50 keeps bytes 0 to 49, which makes ptr[49] the last one that can be
    // checked from here on. The alignment rises to 64 in the same move.
    ptr = static_cast<char*>(ReallocateLabelled(ptr, 50, 64, kMemTexture));
    EXPECT_STREQ(OwnerName(ptr), "ALLOC_GFX");
    EXPECT_EQ(reinterpret_cast<uintptr_t>(ptr) % 64, 0u);
    EXPECT_EQ(ptr[49], 49);

    ptr = static_cast<char*>(ReallocateLabelled(ptr, 80, 16, kMemStaticString));
    EXPECT_STREQ(OwnerName(ptr), "ALLOC_FALLBACK");
    EXPECT_EQ(ptr[49], 49);
    // Growing back into the C library heap closes the round: the block has now passed through four
    // allocators with byte 49 intact.
    ptr = static_cast<char*>(ReallocateLabelled(ptr, 4000, 16, kMemNewDelete));
    EXPECT_STREQ(OwnerName(ptr), "IOS new_delete");
    EXPECT_EQ(ptr[49], 49);

    // A move that cannot get its new block leaves the old one as it was.
    EXPECT_EQ(ReallocateLabelled(ptr, size_t(1) << 62, 16, kMemTexture, kAllocateOptionReturnNullIfOutOfMemory),
              nullptr);
    // The failed call's null was not stored in ptr, so the old block can still be looked up, read
    // and freed.
    EXPECT_STREQ(OwnerName(ptr), "IOS new_delete");
    EXPECT_EQ(ptr[49], 49);
    FreeLabelled(ptr, kMemNewDelete);

    // With a null block a resize is a plain allocation under the given label.
    void* fresh = ReallocateLabelled(nullptr, 32, 16, kMemBaseObject);
    EXPECT_STREQ(OwnerName(fresh), "ALLOC_GAMEOBJECT");
    FreeLabelled(fresh, kMemBaseObject);
}

TEST(MemoryManager, ImpossibleRequestIsReportedAndTheProgramGoesOn)
{
    ConsoleCapture console;
    // Without the return-null option the failure is reported, yet the caller still gets null and
    // has to check for it.
    EXPECT_EQ(AllocateLabelled(size_t(1) << 62, 4, kMemTexture, kAllocateOptionNone, "Texture.cpp", 42), nullptr);

    // Alignment 4 was asked for but 16 is printed, because the report shows the rounded value. The
    // size is 1 << 62 written out.
    const std::string head = "Could not allocate memory: System out of memory!\n"
                             "Trying to allocate: 4611686018427387904B with 16 alignment. MemoryLabel: Texture\n"
                             "Allocation happend at: Line:42 in Texture.cpp\n"
                             "Memory overview\n\n";
    const std::string& text = console.text();
    // rfind with position 0 can match at the very start alone, which makes this a prefix test.
    ASSERT_EQ(text.rfind(head, 0), 0u) << text;
    // Printed once as it is, then filed through the log report in its several-lines form.
    size_t second = text.find(head, 1);
    ASSERT_NE(second, std::string::npos);
    // The search for the second copy began at 1 to skip the first, so second is also the length of
    // the first copy. The two slices are thus the two whole copies, compared character by
    // character.
    EXPECT_EQ(text.substr(0, second), text.substr(second, second)) << text;
    const std::string trailer = " \n(Filename:  Line: 909)\n\n";
    ASSERT_GE(text.size(), trailer.size());
    EXPECT_EQ(text.substr(text.size() - trailer.size()), trailer) << text;
    // A bound and not an equality: an overview line already ends in the space and newline that the
    // trailer begins with, so the two may overlap.
    EXPECT_LE(text.size() - 2 * second, trailer.size() + 1) << "nothing but the place after the second copy";
    EXPECT_EQ(console.Count("Could not allocate memory"), 2u);

    // One impossible request must not spoil the heap for the next ordinary one under the same
    // label.
    void* after = AllocateLabelled(64, 16, kMemTexture);
    EXPECT_NE(after, nullptr);
    FreeLabelled(after, kMemTexture);
}

TEST(MemoryManager, OverviewListsEveryAllocatorInOrder)
{
    ConsoleCapture console;
    // Calls the report directly, so no allocation has to fail. Label 300 lies outside the table
    // and must come out as "Custom".
    GetMemoryManager().ReportOutOfMemory(10, 16, 300, 7, "here");
    const std::string& text = console.text();
    EXPECT_NE(text.find("MemoryLabel: Custom\n"), std::string::npos);

    size_t overviewAt = text.find("Memory overview");
    ASSERT_NE(overviewAt, std::string::npos);
    EXPECT_NE(OverviewEnd(text, overviewAt), std::string::npos) << text;
    // Zeros are right here although blocks from new are live: this heap keeps no statistics.
    EXPECT_NE(text.find("[ IOS new_delete ] used: 0B | peak: 0B | reserved: 0B \n"), std::string::npos);
    EXPECT_EQ(console.Count("[ "), 2 * 5u) << "five allocators, printed and filed";

    std::string overview;
    GetMemoryManager().AppendMemoryOverview(overview);
    // Appended to an empty string, the overview must start at 0 and end exactly at the string's
    // end, with nothing after the last allocator.
    EXPECT_EQ(OverviewEnd(overview, 0), overview.size()) << overview;
}

TEST(MemoryManager, CallerThatCopesWithFailureHearsNothing)
{
    ConsoleCapture console;
    EXPECT_EQ(AllocateLabelled(size_t(1) << 62, 16, kMemDefault, kAllocateOptionReturnNullIfOutOfMemory), nullptr);
    // The largest size_t: adding a header or rounding up for alignment would wrap it round to a
    // small number. Null shows that it is not served as a small request.
    EXPECT_EQ(AllocateLabelled(~size_t(0), 16, kMemTempAlloc, kAllocateOptionReturnNullIfOutOfMemory), nullptr);
    EXPECT_EQ(console.text(), "");
}

TEST(MemoryManager, GlobalNewThrowsWhenThereIsNoMemory)
{
    ConsoleCapture console;
    size_t impossible = size_t(1) << 62;
    // Calls the operator itself, since a new expression whose result goes unused is one the
    // compiler may leave out.
    EXPECT_THROW(static_cast<void>(::operator new(impossible)), std::bad_alloc);
    EXPECT_NE(console.text().find("MemoryLabel: NewDelete\nAllocation happend at: Line:0 in Overloaded New\n"),
              std::string::npos);
    EXPECT_THROW(static_cast<void>(::operator new[](impossible)), std::bad_alloc);
    EXPECT_NE(console.text().find("in Overloaded New[]\n"), std::string::npos);
    // The nothrow forms turn the same failure into null, for plain and for over-aligned requests.
    EXPECT_EQ(::operator new(impossible, std::nothrow), nullptr);
    EXPECT_EQ(::operator new(impossible, std::align_val_t(64), std::nothrow), nullptr);
    // 1 << 62 is still below the vector's own size limit, so the request reaches operator new and
    // ends in bad_alloc, not in a length_error.
    EXPECT_THROW(std::vector<char> tooBig(impossible), std::bad_alloc);
}

TEST(MemoryManager, GlobalNewServesEveryForm)
{
    // C++ requires a zero-byte new to give a non-null pointer that differs from other live blocks,
    // so both are held at once for the comparison.
    void* a = ::operator new(0);
    void* b = ::operator new(0);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_STREQ(OwnerName(a), "IOS new_delete");
    ::operator delete(a);
    ::operator delete(b);

    // An alignment above the default for new makes the compiler pick the operators that take an
    // align_val_t, for new[] and delete[] alike.
    struct alignas(128) Wide
    {
        char bytes[128];
    };
    Wide* wide = new Wide[3];
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 128, 0u);
    delete[] wide;
    // Long enough to outgrow the string's inline buffer, so its text really comes from global new.
    std::string text(1000, 'x');
    EXPECT_STREQ(OwnerName(text.data()), "IOS new_delete");
}

TEST(MemoryManager, StrangePointersAreReportedNotFreed)
{
    // Aligned like a real block, so a check of the address's alignment alone could not tell it
    // from one.
    alignas(16) char onStack[64];
    char* block = static_cast<char*>(AllocateLabelled(64, 16, kMemDefault));
    ConsoleCapture console;
    FreeLabelled(onStack, kMemDefault);
    // Points into a live block but not at its start: an owner must know exact block starts, not
    // just its memory range.
    FreeLabelled(block + 16, kMemNewDelete);
    FreeLabelled(onStack + 16, kMemTempAlloc);
    EXPECT_EQ(console.Count("Freeing a pointer that no allocator owns"), 3u);
    // Resizing a pointer that no allocator owns gives null, since there is no known block whose
    // bytes could be carried over.
    EXPECT_EQ(ReallocateLabelled(onStack, 100, 16, kMemDefault), nullptr);
    EXPECT_STREQ(OwnerName(block), "ALLOC_DEFAULT") << "an interior pointer frees nothing";
    FreeLabelled(block, kMemDefault);
}

TEST(MemoryManager, TempAllocOverflowsAndFallsBack)
{
    BaseAllocator* general = Named("ALLOC_DEFAULT");
    size_t before = general->GetAllocatedBytes();
    void* small = AllocateLabelled(64, 16, kMemTempAlloc);
    EXPECT_STREQ(OwnerName(small), "ALLOC_TEMP_THREAD");
    // 204800 bytes do not fit the thread's stack block, so the stack takes this one from the
    // general heap and stays its owner.
    void* big = AllocateLabelled(200 * 1024, 16, kMemTempAlloc);
    EXPECT_STREQ(OwnerName(big), "ALLOC_TEMP_THREAD") << "the stack still owns its overflow block";
    // Strictly more than 204800: the overflow block takes something on top of the bytes asked for.
    EXPECT_GT(general->GetAllocatedBytes(), before + 200 * 1024) << "served from the general heap";
    // Resizing an overflow block must also release the old one, or the general heap would not
    // return to its starting count below.
    big = ReallocateLabelled(big, 300 * 1024, 16, kMemTempAlloc);
    FreeLabelled(big, kMemTempAlloc);
    FreeLabelled(small, kMemTempAlloc);
    EXPECT_EQ(general->GetAllocatedBytes(), before);

    // A thread that never attached has no stack: the general heap serves it.
    const char* owner = nullptr;
    std::thread unattached([&] {
        void* ptr = AllocateLabelled(64, 16, kMemTempAlloc);
        owner = OwnerName(ptr);
        // A resize under the temporary label must work without a stack too.
        ptr = ReallocateLabelled(ptr, 128, 16, kMemTempAlloc);
        FreeLabelled(ptr, kMemTempAlloc);
    });
    // The join must come before owner is read, as the thread writes it without a lock.
    unattached.join();
    EXPECT_STREQ(owner, "ALLOC_DEFAULT");
}

TEST(MemoryManager, TotalsFollowAllocations)
{
    MemoryManager& manager = GetMemoryManager();
    size_t before = manager.GetTotalAllocatedMemory();
    void* ptr = AllocateLabelled(5000, 16, kMemBaseObject);
    // The sum can be exact even if other code uses new meanwhile, because the heap behind new
    // reports no bytes.
    EXPECT_EQ(manager.GetTotalAllocatedMemory(), before + 5000);
    // Must hold for the unused amount below, an unsigned difference that would otherwise wrap
    // round to a huge number.
    EXPECT_GE(manager.GetTotalReservedMemory(), manager.GetTotalAllocatedMemory());
    EXPECT_EQ(manager.GetTotalUnusedReservedMemory(),
              manager.GetTotalReservedMemory() - manager.GetTotalAllocatedMemory());
    FreeLabelled(ptr, kMemBaseObject);
    EXPECT_EQ(manager.GetTotalAllocatedMemory(), before);
    manager.EndOfFrame(false);
}

TEST(MemoryManager, EachThreadCountsTheAllocationsItMakesByLabel)
{
    // The counts rise with each allocation and do not fall on a free, so the test works with
    // differences from these readings.
    const uint64_t objects = ThreadAllocationCounts::Get(kMemBaseObject);
    const uint64_t news = ThreadAllocationCounts::Get(kMemNewDelete);
    const uint64_t scratch = ThreadAllocationCounts::Get(kMemTempAlloc);
    // Three allocations, one resize, one free: four made, none taken back.
    void* a = AllocateLabelled(100, 16, kMemBaseObject);
    void* b = VELTO_NEW(int, kMemBaseObject)(7);
    void* c = AllocateObjectMemory(48, kMemBaseObject, 1, 16, "", 0);
    a = ReallocateLabelled(a, 200, 16, kMemBaseObject);
    FreeLabelled(c, kMemBaseObject);
    EXPECT_EQ(ThreadAllocationCounts::Get(kMemBaseObject), objects + 4);
    // Global new counts under its own label.
    std::vector<int>* list = new std::vector<int>(3);
    // One for the vector object and one for its array of three ints. Code added between the
    // reading of news and this line must not use new, or the exact count breaks.
    EXPECT_EQ(ThreadAllocationCounts::Get(kMemNewDelete), news + 2);
    delete list;
    // Scratch memory the thread's block holds is no heap allocation; an overflow is.
    void* small = AllocateLabelled(64, 16, kMemTempAlloc);
    EXPECT_EQ(ThreadAllocationCounts::Get(kMemTempAlloc), scratch);
    void* big = AllocateLabelled(200 * 1024, 16, kMemTempAlloc);
    // A rise is all that is asked, since the overflow's exact number of allocations is not fixed
    // here.
    EXPECT_GT(ThreadAllocationCounts::Get(kMemTempAlloc), scratch);
    FreeLabelled(big, kMemTempAlloc);
    FreeLabelled(small, kMemTempAlloc);
    // Another thread's allocations are its own.
    uint64_t otherBefore = 0, otherAfter = 0;
    // Starting the thread may use new on this thread, but that counts under kMemNewDelete and
    // leaves this label's count alone.
    const uint64_t mine = ThreadAllocationCounts::Get(kMemBaseObject);
    std::thread other([&] {
        otherBefore = ThreadAllocationCounts::Get(kMemBaseObject);
        FreeLabelled(AllocateLabelled(32, 16, kMemBaseObject), kMemBaseObject);
        otherAfter = ThreadAllocationCounts::Get(kMemBaseObject);
    });
    other.join();
    EXPECT_EQ(otherAfter, otherBefore + 1);
    EXPECT_EQ(ThreadAllocationCounts::Get(kMemBaseObject), mine);
    EXPECT_EQ(ThreadAllocationCounts::Get(kMemLabelCount + 5), 0u) << "a label outside the table reads nothing";
    FreeLabelled(a, kMemBaseObject);
    // Cast back to int first, because VELTO_DELETE needs the object's type and b was kept as a
    // bare pointer.
    VELTO_DELETE(static_cast<int*>(b), kMemBaseObject);
}

TEST(MemoryManager, TypedObjectsUnderALabel)
{
    struct Probe
    {
        explicit Probe(int v) : value(v) { ++g_LiveProbes; }
        ~Probe() { --g_LiveProbes; }
        int value;
    };
    // The constructor's arguments follow the macro in a second pair of brackets. The live count
    // then shows that the constructor ran, and later that VELTO_DELETE ran the destructor.
    Probe* probe = VELTO_NEW(Probe, kMemBaseObject)(7);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->value, 7);
    EXPECT_EQ(g_LiveProbes, 1);
    EXPECT_STREQ(OwnerName(probe), "ALLOC_GAMEOBJECT");
    EXPECT_NE(Named("ALLOC_GAMEOBJECT")->GetBlockHeader(probe), nullptr);
    VELTO_DELETE(probe, kMemBaseObject);
    EXPECT_EQ(g_LiveProbes, 0);

    // Raw memory with no object built in it, so it goes back through FreeLabelled and not
    // VELTO_DELETE.
    void* raw = AllocateObjectMemory(48, kMemRenderer, 5, 32, __FILE__, __LINE__);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(raw) % 32, 0u);
    FreeLabelled(raw, kMemRenderer);
}

// Threads attach, allocate under mixed labels and free each other's blocks under
// the wrong labels.
TEST(MemoryManager, ThreadsAllocateAndFreeAcrossLabels)
{
    constexpr int kThreads = 6;
    constexpr int kBlocks = 2000;
    // Shared blocks take their label modulo 6, which leaves out the seventh, kMemTempAlloc. Thread
    // 2 at i = 5 gets 7 % 6 = 1, kMemNewDelete.
    const MemoryLabel labels[] = {kMemDefault, kMemNewDelete, kMemTexture, kMemBaseObject, kMemStaticString,
                                  kMemProfiler, kMemTempAlloc};
    // Sized before the threads start, so each thread fills its own row without a lock and no row
    // moves meanwhile.
    std::vector<std::vector<void*>> blocks(kThreads, std::vector<void*>(kBlocks));
    std::atomic<int> phase{0};
    std::atomic<int> wrong{0};
    size_t before = GetMemoryManager().GetTotalAllocatedMemory();
    // The fallback heap is not among the allocators in the overview, so it gets a starting count
    // of its own.
    size_t fallbackBefore = GetMemoryManager().GetFallbackAllocator()->GetAllocatedBytes();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&, t] {
            // Gives the thread its own temporary stack for the scratch blocks below; DetachThread
            // at the end is its counterpart.
            GetMemoryManager().AttachThread(0);
            for (int i = 0; i < kBlocks; ++i)
            {
                // Temporary blocks stay with their own thread.
                MemoryLabel label = labels[(t + i) % 6];
                // Sizes run from 16 to 715 bytes: i = 19 gives 703 % 700 = 3 and so 19 bytes.
                auto* ptr = static_cast<unsigned char*>(AllocateLabelled(16 + (i * 37) % 700, 16, label));
                ptr[0] = static_cast<unsigned char>(t);
                blocks[t][i] = ptr;
                void* scratch = AllocateLabelled(100, 16, kMemTempAlloc);
                FreeLabelled(scratch, kMemTempAlloc);
            }
            // A barrier: no thread goes on until all six have filled their rows. Without it a
            // thread could read its neighbour's slots before they are written. The atomic counter
            // also makes those writes visible.
            phase.fetch_add(1);
            while (phase.load() < kThreads)
                std::this_thread::yield();
            // Each row is freed by exactly one thread, the one before it, with thread 5 taking row
            // 0, so no block is freed twice.
            int other = (t + 1) % kThreads;
            for (void* ptr : blocks[other])
            {
                if (static_cast<unsigned char*>(ptr)[0] != other)
                    wrong.fetch_add(1);
                FreeLabelled(ptr, kMemDefault);
            }
            GetMemoryManager().DetachThread();
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(GetMemoryManager().GetTotalAllocatedMemory(), before);
    EXPECT_EQ(GetMemoryManager().GetFallbackAllocator()->GetAllocatedBytes(), fallbackBefore);
    for (int t = 0; t < kThreads; ++t)
    {
        for (int i = 0; i < kBlocks; ++i)
        {
            // Static string blocks are left out of this lookup; the fallback heap's byte count
            // above stands for them. The label is worked out again with the formula used when
            // allocating.
            if (labels[(t + i) % 6] != kMemStaticString)
            {
                ASSERT_STREQ(OwnerName(blocks[t][i]), "none");
            }
        }
    }
}

TEST(IphoneNewLabelAllocator, OwnsExactlyItsBlocks)
{
    // A heap of its own beside the manager's, so it must tell its blocks from those of others
    // without the manager's help.
    IphoneNewLabelAllocator heap("test");
    char* ptr = static_cast<char*>(heap.Allocate(100, 16));
    EXPECT_TRUE(heap.Contains(ptr));
    EXPECT_FALSE(heap.Contains(ptr + 16)) << "an interior pointer is not a block";
    void* general = AllocateLabelled(100, 16, kMemDefault);
    EXPECT_FALSE(heap.Contains(general)) << "another allocator's block lives in the same C heap";
    FreeLabelled(general, kMemDefault);
    // The C heap may round a request up, so the usable size can be more than 100.
    EXPECT_GE(heap.GetUsableSize(ptr), 100u);
    EXPECT_EQ(heap.GetBlockSize(ptr), 0u) << "it records no sizes";
    EXPECT_EQ(heap.GetAllocatedBytes(), 0u) << "and no statistics";

    std::memset(ptr, 'n', 100);
    // Growing must carry over the first 100 bytes, of which index 99 is the last.
    char* grown = static_cast<char*>(heap.Reallocate(ptr, 100000, 16));
    EXPECT_EQ(grown[99], 'n');
    EXPECT_TRUE(heap.Contains(grown));
    // Smaller but more strictly aligned: the 50 bytes that still fit must survive the move to a
    // 256-byte boundary.
    char* aligned = static_cast<char*>(heap.Reallocate(grown, 50, 256));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 256, 0u);
    EXPECT_EQ(aligned[49], 'n');
    // Just the old address is looked up. The resize gave that block back, so the heap must have
    // dropped it from its own.
    EXPECT_FALSE(heap.Contains(grown));
    heap.Deallocate(aligned);
    EXPECT_FALSE(heap.Contains(aligned));
}

TEST(AllocationRecord, RecordsAreKeptOncePerKey)
{
    // The records are shared by the whole process, so others may exist already and the test counts
    // from here.
    size_t count = GetAllocationRecordCount();
    int owner = 0;
    // Keys are plain numbers here, with no memory behind them; owner merely lends a recognisable
    // address.
    RegisterAllocationRecord(0x1000, 256, &owner, "Gfx.cpp", 10);
    RegisterAllocationRecord(0x2000, 64, nullptr, "Gfx.cpp", 20);
    {
        ConsoleCapture console;
        // A second registration of a live key is reported with both places and sizes, and changes
        // nothing.
        RegisterAllocationRecord(0x1000, 512, nullptr, "Other.cpp", 30);
        EXPECT_NE(console.text().find("allocation 0x0x1000 already registered @ Gfx.cpp:l10 size 256; now calling "
                                      "from Other.cpp:l30 size 512?"),
                  std::string::npos)
            << console.text();
        EXPECT_NE(console.text().find("(Filename:  Line: 1134)"), std::string::npos);
    }
    AllocationRecord record{};
    ASSERT_TRUE(FindAllocationRecord(0x1000, record));
    EXPECT_EQ(record.size, 256) << "the first record stays";
    EXPECT_EQ(record.owner, &owner);
    ASSERT_TRUE(FindAllocationRecord(0x2000, record));
    EXPECT_EQ(record.owner, reinterpret_cast<const void*>(0x2000)) << "no owner: the key itself";
    EXPECT_EQ(GetAllocationRecordCount(), count + 2);

    // A resize keeps the record's owner and place and adds none; an unknown key gets none.
    const size_t bytes = GetAllocationRecordBytes();
    EXPECT_TRUE(ResizeAllocationRecord(0x1000, 1000));
    EXPECT_FALSE(ResizeAllocationRecord(0x3000, 8));
    ASSERT_TRUE(FindAllocationRecord(0x1000, record));
    EXPECT_EQ(record.size, 1000);
    EXPECT_EQ(record.owner, &owner);
    EXPECT_EQ(record.line, 10);
    // The byte total follows the resize: 1000 - 256 = 744 more. The failed resize of the unknown
    // key adds nothing.
    EXPECT_EQ(GetAllocationRecordBytes(), bytes + 744);
    EXPECT_EQ(GetAllocationRecordCount(), count + 2);

    // Neither key 0 nor an unknown key may disturb the count, which has to drop by just the two
    // records made here.
    UnregisterAllocationRecord(0);
    UnregisterAllocationRecord(0x3000);
    UnregisterAllocationRecord(0x1000);
    UnregisterAllocationRecord(0x2000);
    EXPECT_EQ(GetAllocationRecordCount(), count);
    EXPECT_FALSE(FindAllocationRecord(0x1000, record));
}
