/*
 * Routes native memory requests by label to a small set of allocators built in static storage, and
 * finds the owner again when a block is freed or resized. Until InitializeAllocators has filled
 * the label table and set m_Active, requests go to the fallback heap. While active, a request goes
 * to its label's allocator, scratch requests that find no room go on to the Default heap, and a
 * failure ends in AllocationFailed. A free tries the label's allocator first and searches with
 * FindOwner only when that one refuses. The main thread's DetachThread clears m_Active, moves the
 * allocators to a retired list and points the table back at the fallback heap, so late frees still
 * find their owner.
 */
#include "Runtime/core/memory/MemoryManager.h"

#include "Runtime/core/memory/AllocatorCounters.h"
#include "Runtime/core/memory/DynamicHeapAllocator.h"
#include "Runtime/core/memory/IphoneNewLabelAllocator.h"
#include "Runtime/core/memory/LowLevelAllocator.h"
#include "Runtime/core/memory/StackAllocator.h"
#include "Runtime/core/memory/TLSAllocator.h"
#include "Runtime/core/memory/VeltoDefaultAllocator.h"
#include "Runtime/core/threads/MainThread.h"
#include "Runtime/core/utilities/LogReport.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

// In NewDelete.cpp; referencing it links the global operators with the manager.
void LinkGlobalNewDelete();

namespace
{
using DefaultAllocator = VeltoDefaultAllocator<LowLevelAllocator>;
using FallbackAllocator = DynamicHeapAllocator<LowLevelAllocator>;
using TempAllocator = TLSAllocator<StackAllocator>;

// The manager and every allocator it makes live here, one after the other; nothing
// is ever given back. Static zeroed storage exists before the first static
// initialiser runs, so the first allocation of the process can build the manager.
constexpr size_t kStaticSlot = 64;
// Rounds up to a multiple of 64, so 1 gives 64, 64 stays 64 and 65 gives 128. The mask works only
// because kStaticSlot is a power of two.
constexpr size_t SlotSize(size_t size) { return (size + kStaticSlot - 1) & ~(kStaticSlot - 1); }
// The sum mirrors the CreateInStaticArea calls below: one manager, one fallback heap, one
// temporary allocator, four default heaps and one new/delete allocator. Another allocator needs
// its slot added here, or CreateInStaticArea returns null for it.
constexpr size_t kStaticAreaSize = SlotSize(sizeof(MemoryManager)) + SlotSize(sizeof(FallbackAllocator)) +
                                   SlotSize(sizeof(TempAllocator)) + 4 * SlotSize(sizeof(DefaultAllocator)) +
                                   SlotSize(sizeof(IphoneNewLabelAllocator));
alignas(kStaticSlot) unsigned char g_StaticArea[kStaticAreaSize];
// Offset of the first free byte; it only grows and stays a multiple of kStaticSlot. It is a plain
// variable, so two threads must not create objects here at the same time.
size_t g_StaticAreaUsed = 0;

template <class T, class... Args>
T* CreateInStaticArea(Args&&... args)
{
    // The area starts on a 64-byte boundary and slots are multiples of 64 long, so a type with up
    // to that alignment is placed correctly without further padding.
    static_assert(alignof(T) <= kStaticSlot);
    size_t size = SlotSize(sizeof(T));
    if (g_StaticAreaUsed + size > kStaticAreaSize)
        return nullptr;
    void* memory = g_StaticArea + g_StaticAreaUsed;
    // The slot must be claimed before the constructor runs: MemoryManager's constructor calls this
    // function again for the fallback heap, which would otherwise land on top of the manager.
    g_StaticAreaUsed += size;
    return new (memory) T(static_cast<Args&&>(args)...);
}

// The report's text lives in temporary memory or, failing that, inside the object
// itself, so that reporting a failed allocation cannot fail the same way.
class ReportText
{
public:
    static constexpr size_t kReserved = 30720;
    static constexpr size_t kLineLimit = 10240;

    // Asks for scratch memory with the return-null option, so a failure here does not start
    // another out-of-memory report. The object falls back to its own 2048 bytes, and longer text
    // is then cut.
    ReportText()
        : m_Data(static_cast<char*>(AllocateLabelled(kReserved, 16, kMemTempAlloc,
                                                     kAllocateOptionReturnNullIfOutOfMemory, "", 0))),
          m_Capacity(kReserved), m_Length(0)
    {
        if (m_Data == nullptr)
        {
            m_Data = m_Fallback;
            m_Capacity = sizeof(m_Fallback);
        }
        m_Data[0] = '\0';
    }
    ~ReportText()
    {
        if (m_Data != m_Fallback)
            FreeLabelled(m_Data, kMemTempAlloc);
    }
    // A copy would free the same block twice, or point into the m_Fallback of another object.
    ReportText(const ReportText&) = delete;
    ReportText& operator=(const ReportText&) = delete;

    // Adds formatted text and cuts what does not fit. m_Length stays below m_Capacity, so there is
    // room for the terminator; once the buffer is full, room is 1 and further calls add nothing.
    void Append(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        size_t room = m_Capacity - m_Length;
        // One call adds at most 10239 characters plus the terminator, so a single long argument
        // cannot use up the whole 30720 bytes.
        if (room > kLineLimit)
            room = kLineLimit;
        va_list args;
        va_start(args, format);
        int written = std::vsnprintf(m_Data + m_Length, room, format, args);
        va_end(args);
        // vsnprintf returns the length the text would have had, not what it stored. With room 100
        // and a result of 250, only 99 characters were written, so m_Length grows by 99.
        if (written > 0)
            m_Length += static_cast<size_t>(written) < room ? static_cast<size_t>(written) : room - 1;
    }
    const char* c_str() const { return m_Data; }

private:
    char* m_Data;
    size_t m_Capacity;
    size_t m_Length;
    char m_Fallback[2048];
};

// A report that allocates must not report again on the same thread.
constinit thread_local bool t_ReportingOutOfMemory = false;

void ReportUnownedPointer(const void* ptr)
{
    ErrorString(FormatString("Freeing a pointer that no allocator owns: %p; it is left alone", ptr));
}
} // namespace

// Leaves a manager that can already serve requests: m_Active is false and the label table points
// at the fallback heap. The null members mean that no temporary allocator exists yet.
MemoryManager::MemoryManager()
    : m_AllocatorCount(0), m_AllocatorsInitialized(false), m_Active(false), m_TempAllocator(nullptr),
      m_FallbackAllocator(nullptr), m_Allocators(), m_LabelTable(), m_RetiredCount(0), m_Retired(),
      m_RetiredTempAllocator(nullptr)
{
    m_FallbackAllocator = CreateInStaticArea<FallbackAllocator>(kFallbackPoolSize, 0, true, "ALLOC_FALLBACK");
    PointAllLabelsAt(m_FallbackAllocator);
}

// Relaxed stores are enough at start-up because setting m_Active afterwards publishes the entries.
// At exit a thread may still read an old entry, which is why the allocators stay alive then.
void MemoryManager::PointAllLabelsAt(BaseAllocator* allocator)
{
    for (auto& entry : m_LabelTable)
        entry.store(allocator, std::memory_order_relaxed);
}

// Ignores null and a full list. The slot is written before the count is released, so a reader that
// acquires the count finds the slots below it filled. Reading and raising the count are separate
// steps, so calls must not overlap.
void MemoryManager::RegisterAllocator(BaseAllocator* allocator)
{
    int count = m_AllocatorCount.load(std::memory_order_relaxed);
    if (allocator == nullptr || count >= kMaxAllocators)
        return;
    m_Allocators[count].store(allocator, std::memory_order_relaxed);
    m_AllocatorCount.store(count + 1, std::memory_order_release);
}

void* MemoryManager::Allocate(size_t size, size_t alignment, MemoryLabel label, int options, const char* file,
                              int line)
{
    // Scratch requests count where the thread's stack cannot serve them (TryAllocate).
    if (label != kMemTempAlloc)
        ThreadAllocationCounts::Count(label);
    // An alignment of 1 gives 16; 40 becomes 48 and then, since 48 is no power of two, 64.
    alignment = MemoryManager::RoundAlignment(alignment);
    if (void* ptr = TryAllocate(size, alignment, label))
        return ptr;
    return AllocationFailed(size, alignment, label, options, file, line);
}

// Tries without reporting, so that callers decide what a null means. Before activation the
// fallback heap serves every label, TempAlloc included.
void* MemoryManager::TryAllocate(size_t size, size_t alignment, MemoryLabel label)
{
    if (!m_Active.load(std::memory_order_acquire))
        return m_FallbackAllocator->Allocate(size, alignment);

    if (label == kMemTempAlloc)
    {
        if (TempAllocator* temp = m_TempAllocator.load(std::memory_order_acquire))
        {
            // The qualified name picks the function at compile time, so this frequent path needs
            // no virtual dispatch.
            if (void* ptr = temp->TempAllocator::Allocate(size, alignment))
                return ptr;
        }
        ThreadAllocationCounts::Count(kMemTempAlloc);
        // The table's TempAlloc entry is the temporary allocator that has just failed, so the
        // label must change before GetAllocator is asked.
        label = kMemDefault;
    }
    return GetAllocator(label)->Allocate(size, alignment);
}

// Reached from AllocateLabelled once the thread's current block has no room. The request is
// counted here, and TryAllocate gets kMemDefault, so the stack is not tried again and the request
// is not counted a second time.
__attribute__((noinline)) void* MemoryManager::AllocateTemp(size_t size, size_t alignment, int options,
                                                            const char* file, int line)
{
    ThreadAllocationCounts::Count(kMemTempAlloc);
    if (StackAllocator* stack = TempAllocator::GetCurrentThreadAllocator())
    {
        if (void* ptr = stack->Allocate(size, alignment))
            return ptr;
    }
    // The thread has no stack, or its overflow request failed: the general heap.
    if (void* ptr = TryAllocate(size, alignment, kMemDefault))
        return ptr;
    return AllocationFailed(size, alignment, kMemDefault, options, file, line);
}

// Gives the thread's own stack the first chance. What it does not take, such as a scratch request
// that the general heap served, goes through Deallocate, which can search for the owner.
__attribute__((noinline)) void MemoryManager::DeallocateTemp(void* ptr)
{
    StackAllocator* stack = TempAllocator::GetCurrentThreadAllocator();
    if (stack != nullptr && stack->DeallocateTop(ptr))
        return;
    Deallocate(ptr, kMemTempAlloc);
}

// Returns null in every case; the only question is whether to report first.
__attribute__((noinline)) void* MemoryManager::AllocationFailed(size_t size, size_t alignment, MemoryLabel label,
                                                                int options, const char* file, int line)
{
    // The fallback heap's failures go unreported.
    if (!m_Active.load(std::memory_order_acquire))
        return nullptr;
    // A scratch request reaches the Default heap before it fails, so the report names that label.
    if (label == kMemTempAlloc)
        label = kMemDefault;
    if ((options & kAllocateOptionReturnNullIfOutOfMemory) == 0)
        ReportOutOfMemory(size, alignment, label, line, file);
    return nullptr;
}

// The label is only a hint about where to look first. A refusal by the label's allocator leads to
// a search over the other allocators, so a block may be freed under a different label.
void MemoryManager::Deallocate(void* ptr, MemoryLabel label)
{
    if (ptr == nullptr)
        return;
    // While inactive the label table names only the fallback heap, which says nothing about blocks
    // made before the exit, so the owner is searched for.
    if (!m_Active.load(std::memory_order_acquire))
    {
        DeallocateAnyAllocator(ptr);
        return;
    }
    if (label == kMemTempAlloc)
    {
        TempAllocator* temp = m_TempAllocator.load(std::memory_order_acquire);
        // A scratch request may have been served by the general heap, so a refusal by the
        // temporary allocator is an ordinary case here.
        if (temp == nullptr || !temp->TempAllocator::TryDeallocate(ptr))
            DeallocateAnyAllocator(ptr);
        return;
    }
    if (!GetAllocator(label)->TryDeallocate(ptr))
        DeallocateAnyAllocator(ptr);
}

__attribute__((noinline)) void MemoryManager::DeallocateAnyAllocator(void* ptr)
{
    if (ptr == nullptr)
        return;
    // A pointer nobody owns is never handed to the C library: it may be an interior
    // pointer, a stranger's, or freed twice, and free would corrupt the heap.
    if (BaseAllocator* owner = FindOwner(ptr))
        owner->Deallocate(ptr);
    else
        ReportUnownedPointer(ptr);
}

BaseAllocator* MemoryManager::GetAllocatorContaining(const void* ptr)
{
    return FindOwner(ptr);
}

// Searches the temporary allocator, the registered ones, the fallback heap and then the retired
// ones. Returns null when none contains the pointer.
BaseAllocator* MemoryManager::FindOwner(const void* ptr)
{
    if (ptr == nullptr)
        return nullptr;
    if (TempAllocator* temp = m_TempAllocator.load(std::memory_order_acquire))
    {
        if (temp->Contains(ptr))
            return temp;
    }
    int count = m_AllocatorCount.load(std::memory_order_acquire);
    for (int i = 0; i < count; ++i)
    {
        BaseAllocator* allocator = m_Allocators[i].load(std::memory_order_relaxed);
        // The slot can be null although it lies below the count: the main thread's detach empties
        // slots before it lowers the count.
        if (allocator != nullptr && allocator->IsReady() && allocator->Contains(ptr))
            return allocator;
    }
    if (m_FallbackAllocator->Contains(ptr))
        return m_FallbackAllocator;
    if (TempAllocator* temp = m_RetiredTempAllocator.load(std::memory_order_acquire))
    {
        if (temp->Contains(ptr))
            return temp;
    }
    // After the exit the registered list is empty, so blocks made while the manager was active are
    // found here. IsReady is not asked of retired allocators.
    int retired = m_RetiredCount.load(std::memory_order_acquire);
    for (int i = 0; i < retired; ++i)
    {
        BaseAllocator* allocator = m_Retired[i].load(std::memory_order_relaxed);
        if (allocator != nullptr && allocator->Contains(ptr))
            return allocator;
    }
    return nullptr;
}

// Lets the label's allocator resize a block it contains; otherwise allocates a new block, copies
// the contents and frees the old one through its owner. The old block is released last, so a
// failed move leaves it valid for the caller.
void* MemoryManager::Reallocate(void* ptr, size_t size, size_t alignment, MemoryLabel label, int options,
                                const char* file, int line)
{
    if (ptr == nullptr)
        return Allocate(size, alignment, label, options, file, line);
    if (label != kMemTempAlloc)
        ThreadAllocationCounts::Count(label);
    alignment = MemoryManager::RoundAlignment(alignment);

    BaseAllocator* allocator;
    if (!m_Active.load(std::memory_order_acquire))
    {
        // Blocks of the allocators retired at exit move into the fallback heap.
        BaseAllocator* owner = FindOwner(ptr);
        if (owner == nullptr || owner == m_FallbackAllocator)
            return m_FallbackAllocator->Reallocate(ptr, size, alignment);
        allocator = m_FallbackAllocator;
    }
    else
    {
        if (label == kMemTempAlloc)
        {
            TempAllocator* temp = m_TempAllocator.load(std::memory_order_acquire);
            if (temp != nullptr && temp->Contains(ptr))
            {
                if (void* resized = temp->Reallocate(ptr, size, alignment))
                    return resized;
            }
            ThreadAllocationCounts::Count(kMemTempAlloc);
            // From here a scratch block is treated as a Default one. If the stack holds it but
            // could not resize it, the Default heap does not contain it, so it takes the move path
            // below and leaves the stack.
            label = kMemDefault;
        }
        allocator = GetAllocator(label);
        if (allocator->Contains(ptr))
        {
            void* resized = allocator->Reallocate(ptr, size, alignment);
            // A failed resize within the label's allocator is final: no other allocator is tried
            // and the caller keeps its old block.
            if (resized == nullptr && (options & kAllocateOptionReturnNullIfOutOfMemory) == 0)
                ReportOutOfMemory(size, alignment, label, line, file);
            return resized;
        }
    }

    // The block lives in another allocator: move it.
    BaseAllocator* owner = FindOwner(ptr);
    if (owner == nullptr)
    {
        ErrorString(FormatString("Reallocating a pointer that no allocator owns: %p", ptr));
        return nullptr;
    }
    // While active, Allocate does its own reporting. Otherwise the fallback heap is used directly
    // and a failure stays silent.
    void* moved = m_Active.load(std::memory_order_acquire)
                      ? Allocate(size, alignment, label, options, file, line)
                      : allocator->Allocate(size, alignment);
    if (moved == nullptr)
        return nullptr;
    // The owner's usable size, not its recorded size: the C library heap records none.
    size_t keep = owner->GetUsableSize(ptr);
    // Copies the smaller of the two sizes. A block with 48 usable bytes that grows to 100 copies
    // 48; one that shrinks to 20 copies 20. Reading beyond either would overrun a block.
    std::memcpy(moved, ptr, keep < size ? keep : size);
    owner->Deallocate(ptr);
    return moved;
}

// Builds the allocators and fills the table from the general case to the exceptions, with m_Active
// set at the end. Requests made meanwhile still go to the fallback heap.
void MemoryManager::InitializeAllocators()
{
    // The flag stays true after the main thread's detach, so the allocators are not built a second
    // time in the static area.
    if (m_AllocatorsInitialized)
        return;

    TempAllocator* temp = CreateInStaticArea<TempAllocator>("ALLOC_TEMP_THREAD");
    BaseAllocator* defaultAllocator = CreateInStaticArea<DefaultAllocator>("ALLOC_DEFAULT");
    RegisterAllocator(defaultAllocator);
    // This must come before the single stores below, since it overwrites the whole table. Labels
    // without an entry of their own keep the Default heap.
    PointAllLabelsAt(defaultAllocator);
    // The temporary allocator is not put in the registered list, so the walks over that list must
    // handle it separately through m_TempAllocator.
    m_LabelTable[kMemTempAlloc].store(temp, std::memory_order_relaxed);
    m_LabelTable[kMemStaticString].store(m_FallbackAllocator, std::memory_order_relaxed);

    BaseAllocator* newDelete = CreateInStaticArea<IphoneNewLabelAllocator>("IOS new_delete");
    RegisterAllocator(newDelete);
    m_LabelTable[kMemNewDelete].store(newDelete, std::memory_order_relaxed);

    BaseAllocator* gameObject = CreateInStaticArea<DefaultAllocator>("ALLOC_GAMEOBJECT");
    BaseAllocator* gfx = CreateInStaticArea<DefaultAllocator>("ALLOC_GFX");
    BaseAllocator* profiler = CreateInStaticArea<DefaultAllocator>("ALLOC_PROFILER");
    RegisterAllocator(gameObject);
    RegisterAllocator(gfx);
    RegisterAllocator(profiler);

    // These labels share one allocator, so a block allocated under one of them and freed under
    // another is still taken back at the first try.
    for (MemoryLabel label : {kMemTexture, kMemBatchedGeometry, kMemVertexData, kMemGeometry, kMemImmediateGeometry,
                              kMemDynamicGeometry})
        m_LabelTable[label].store(gfx, std::memory_order_relaxed);
    m_LabelTable[kMemBaseObject].store(gameObject, std::memory_order_relaxed);
    for (MemoryLabel label : {kMemMemoryProfilerString, kMemMemoryProfiler, kMemProfiler})
        m_LabelTable[label].store(profiler, std::memory_order_relaxed);

    // Stored before m_Active, so that a thread that sees the manager active also finds the
    // temporary allocator.
    m_TempAllocator.store(temp, std::memory_order_release);
    m_AllocatorsInitialized = true;
    // Publishes the table: a thread that sees the flag sees every entry.
    m_Active.store(true, std::memory_order_release);
}

// Gives the calling thread its scratch stack. A nonzero stackSize wins; with 0 the main thread's
// first attach gets 128 KiB and other attaches get 64 KiB.
void MemoryManager::AttachThread(size_t stackSize)
{
    size_t defaultSize = kThreadTempStackSize;
    if (CurrentThreadIsMainThread() && !m_AllocatorsInitialized)
    {
        InitializeAllocators();
        defaultSize = kMainThreadTempStackSize;
    }

    // Before the allocators exist, and after the exit took them down, threads get
    // no temporary stack; their TempAlloc requests go to the heap.
    TempAllocator* temp = m_TempAllocator.load(std::memory_order_acquire);
    if (temp == nullptr || temp->IsReady())
        return;
    // The stack object comes from the heap under kMemManager, because the thread has no scratch
    // stack yet that could hold it.
    void* memory = Allocate(sizeof(StackAllocator), 16, kMemManager, kAllocateOptionNone, "", 0);
    // Without the object the thread simply runs on without a stack, and AllocateTemp sends its
    // scratch requests to the general heap.
    if (memory == nullptr)
        return;
    temp->AttachThread(new (memory) StackAllocator(stackSize != 0 ? stackSize : defaultSize, "ALLOC_TEMP_THREAD"));
}

// Visits the registered allocators in registration order and skips emptied slots. The temporary
// allocator and the fallback heap are not in this list.
template <class Visit>
void MemoryManager::ForEachRegistered(Visit visit)
{
    // The main thread's detach may empty the list while another thread walks it.
    int count = m_AllocatorCount.load(std::memory_order_acquire);
    for (int i = 0; i < count; ++i)
    {
        if (BaseAllocator* allocator = m_Allocators[i].load(std::memory_order_relaxed))
            visit(allocator);
    }
}

// Releases what the ending thread holds. On the main thread, while the manager is active, it also
// takes the allocators out of service for the whole process.
void MemoryManager::DetachThread()
{
    // The stack allocator goes first: its object is freed into the general heap's
    // thread cache, which the registered allocators' hooks then empty. A thread that
    // ends after the exit took the allocators down still gives its stack back.
    TempAllocator* temp = m_TempAllocator.load(std::memory_order_acquire);
    if (temp == nullptr)
        temp = m_RetiredTempAllocator.load(std::memory_order_acquire);
    if (temp != nullptr)
        temp->DetachThread();
    ForEachRegistered([](BaseAllocator* allocator) { allocator->DetachThread(); });
    AllocatorCounters::ReleaseThreadSlot();

    // Since m_Active is cleared below, a second detach of the main thread stops here and does not
    // retire anything again.
    if (!CurrentThreadIsMainThread() || !m_Active.load(std::memory_order_acquire))
        return;

    // Cleared first, so that new requests turn to the fallback heap before the lists and the table
    // change.
    m_Active.store(false, std::memory_order_release);
    m_RetiredTempAllocator.store(m_TempAllocator.exchange(nullptr, std::memory_order_acq_rel),
                                 std::memory_order_release);
    // The allocators leave the label table but are not torn down: blocks freed
    // later by static destructors still find their owner instead of leaking.
    int count = m_AllocatorCount.load(std::memory_order_acquire);
    int retired = m_RetiredCount.load(std::memory_order_relaxed);
    // Moves the allocators in reverse order. With five registered, m_Retired[0] takes
    // m_Allocators[4], the profiler heap, and m_Retired[4] takes the Default heap.
    for (int i = count - 1; i >= 0 && retired < kMaxAllocators; --i)
        m_Retired[retired++].store(m_Allocators[i].exchange(nullptr, std::memory_order_relaxed),
                                   std::memory_order_relaxed);
    // Published before the registered count drops to zero: a thread still walking the old list
    // skips the emptied slots and can go on to the retired ones.
    m_RetiredCount.store(retired, std::memory_order_release);
    m_AllocatorCount.store(0, std::memory_order_release);
    PointAllLabelsAt(m_FallbackAllocator);
}

// Passes the call to the temporary allocator and the registered ones; the fallback heap is left
// out.
void MemoryManager::EndOfFrame(bool shutdown)
{
    if (TempAllocator* temp = m_TempAllocator.load(std::memory_order_acquire))
        temp->EndOfFrame(shutdown);
    ForEachRegistered([shutdown](BaseAllocator* allocator) { allocator->EndOfFrame(shutdown); });
}

// Adds up counters that are read one after another, so the sum is only approximate while other
// threads allocate. After the main thread's detach it is 0, as there is nothing left to visit.
size_t MemoryManager::GetTotalAllocatedMemory()
{
    size_t total = 0;
    if (TempAllocator* temp = m_TempAllocator.load(std::memory_order_acquire))
        total += temp->GetAllocatedBytes();
    ForEachRegistered([&total](BaseAllocator* allocator) { total += allocator->GetAllocatedBytes(); });
    return total;
}

size_t MemoryManager::GetTotalReservedMemory()
{
    size_t total = 0;
    if (TempAllocator* temp = m_TempAllocator.load(std::memory_order_acquire))
        total += temp->GetReservedBytes();
    ForEachRegistered([&total](BaseAllocator* allocator) { total += allocator->GetReservedBytes(); });
    return total;
}

size_t MemoryManager::GetTotalUnusedReservedMemory()
{
    size_t reserved = GetTotalReservedMemory();
    size_t allocated = GetTotalAllocatedMemory();
    // The two totals are read at different moments, so allocated can come out larger. With 100
    // reserved and 120 allocated, the unsigned difference would wrap to a huge number; 0 is
    // returned instead.
    return reserved > allocated ? reserved - allocated : 0;
}

// Null for an index outside the list, which after the main thread's detach means any index.
BaseAllocator* MemoryManager::GetRegisteredAllocator(int index)
{
    if (index < 0 || index >= m_AllocatorCount.load(std::memory_order_acquire))
        return nullptr;
    return m_Allocators[index].load(std::memory_order_relaxed);
}

BaseAllocator* MemoryManager::GetFallbackAllocator()
{
    return m_FallbackAllocator;
}

// Null before InitializeAllocators and after the main thread's detach.
BaseAllocator* MemoryManager::GetTempAllocator()
{
    return m_TempAllocator.load(std::memory_order_acquire);
}

// Writes into the caller's buffer rather than a growing string, so that the out-of-memory report
// can use it. Returns the length without the terminator; text that does not fit is cut.
size_t MemoryManager::FormatMemoryOverview(char* buffer, size_t capacity)
{
    if (capacity == 0)
        return 0;
    size_t length = 0;
    auto append = [&](const char* format, auto... args) {
        if (length + 1 >= capacity)
            return;
        int written = std::snprintf(buffer + length, capacity - length, format, args...);
        // snprintf returns the full length it wanted. With capacity 4096, length 4090 and a wanted
        // 60, five characters were stored, so length becomes 4095 and the terminator keeps the
        // last byte.
        if (written > 0)
            length += static_cast<size_t>(written) < capacity - length ? static_cast<size_t>(written)
                                                                        : capacity - length - 1;
    };
    buffer[0] = '\0';
    append("%s", "Memory overview\n\n");
    ForEachRegistered([&append](BaseAllocator* allocator) {
        append("\n[ %s ] used: %zuB | peak: %zuB | reserved: %zuB \n", allocator->GetName(),
               allocator->GetAllocatedBytes(), allocator->GetPeakAllocatedBytes(), allocator->GetReservedBytes());
    });
    return length;
}

// The text passes through a fixed buffer, so at most 4095 characters are appended.
void MemoryManager::AppendMemoryOverview(std::string& text)
{
    char buffer[4096];
    size_t length = FormatMemoryOverview(buffer, sizeof(buffer));
    text.append(buffer, length);
}

// Builds the report in a ReportText, then prints it and files it as a log entry. It returns
// normally, so the failing request still gives its caller null.
void MemoryManager::ReportOutOfMemory(size_t size, size_t alignment, MemoryLabel label, int line, const char* file)
{
    if (t_ReportingOutOfMemory)
        return;
    // Printing and logging may allocate. If such a request fails too, it returns at the check
    // above instead of recursing until the stack runs out.
    t_ReportingOutOfMemory = true;
    {
        // The inner block ends this object's life before the flag is cleared, so freeing the text
        // is still covered by the guard.
        ReportText text;
        text.Append("%s", "Could not allocate memory: System out of memory!\n");
        text.Append("Trying to allocate: %zuB with %d alignment. MemoryLabel: %s\n", size, static_cast<int>(alignment),
                    GetMemoryLabelName(label));
        text.Append("Allocation happend at: Line:%d in %s\n", line, file ? file : "");
        char overview[4096];
        FormatMemoryOverview(overview, sizeof(overview));
        // The overview goes last because it is the longest part: with only the 2048-byte fallback
        // buffer it is cut, while the size and the label are kept.
        text.Append("%s", overview);

        PrintConsole("%s", text.c_str());
        ReportLogEntry(text.c_str(), 0, "", 909, kLogModeInternalError, 0, 0);
    }
    t_ReportingOutOfMemory = false;
}

MemoryManager& MemoryManager::CreateInstance()
{
    // Thread-safe first use; building the manager allocates nothing from the heap.
    static MemoryManager* s_Manager = [] {
        // Nothing called in this initialiser may come back through GetMemoryManager: s_Instance is
        // still null, and re-entering the initialisation of a static local is undefined behaviour.
        LinkGlobalNewDelete();
        InitializeMemoryLabels();
        return CreateInStaticArea<MemoryManager>();
    }();
    // Lets later calls of GetMemoryManager skip this function. Threads that arrive here together
    // store the same pointer, so the repeated store does no harm.
    s_Instance.store(s_Manager, std::memory_order_release);
    return *s_Manager;
}

// The unnamed count is not multiplied in, so size must cover the whole request. Failures are
// reported, as no option is set.
void* AllocateObjectMemory(size_t size, MemoryLabel label, int, size_t alignment, const char* file, int line)
{
    return GetMemoryManager().Allocate(size, alignment, label, kAllocateOptionNone, file, line);
}

void* ReallocateLabelled(void* ptr, size_t size, size_t alignment, MemoryLabel label, int options, const char* file,
                         int line)
{
    return GetMemoryManager().Reallocate(ptr, size, alignment, label, options, file, line);
}
