/*
 * Keeps byte and block counts as shared totals plus one slot of deltas per thread, with a table of
 * the live counter sets beside them. The inline fast path falls back to ChangeSlow, which updates
 * the slot, flushes it or passes the change to ChangeShared, where a thread claims its slot on its
 * first change. A thread's slot index is the same in every set, so ReleaseThreadSlot must fold
 * that slot in each registered set before the index can be claimed again. Readers add the slots to
 * the totals without stopping the writers.
 */
#include "Runtime/core/memory/AllocatorCounters.h"

namespace
{
// Bit i set: slot i belongs to a thread. Bit 0 stands for the shared slot.
std::atomic<uint64_t> g_SlotsInUse{1};
// Every live counter set, so that a thread's end can fold its slot into each.
// Sets are made and destroyed rarely (allocators), so a spin lock will do; it
// needs no construction, which matters before main.
constexpr int kMaxCounterSets = 64;
AllocatorCounters* g_CounterSets[kMaxCounterSets];
std::atomic<bool> g_CounterSetsLock{false};

// Acquire on entry and release on exit make table changes by one holder visible to the next.
struct CounterSetsLock
{
    CounterSetsLock()
    {
        while (g_CounterSetsLock.exchange(true, std::memory_order_acquire))
        {
        }
    }
    ~CounterSetsLock() { g_CounterSetsLock.store(false, std::memory_order_release); }
};
} // namespace

AllocatorCounters::AllocatorCounters() : m_Bytes(0), m_Count(0), m_PeakBytes(0)
{
    CounterSetsLock lock;
    for (AllocatorCounters*& entry : g_CounterSets)
    {
        if (entry == nullptr)
        {
            // If the table is full the set stays unregistered. Its slots then keep their deltas
            // after a thread ends, and the readers still add them in.
            entry = this;
            break;
        }
    }
}

AllocatorCounters::~AllocatorCounters()
{
    // Holding the lock keeps a set from vanishing while an ending thread is folding its slot into
    // it.
    CounterSetsLock lock;
    for (AllocatorCounters*& entry : g_CounterSets)
    {
        if (entry == this)
            entry = nullptr;
    }
}

void AllocatorCounters::FlushSlot(int slotIndex)
{
    Slot& slot = m_Slots[slotIndex];
    int64_t bytes = slot.bytes.exchange(0, std::memory_order_relaxed);
    int64_t count = slot.count.exchange(0, std::memory_order_relaxed);
    m_Bytes.fetch_add(bytes, std::memory_order_relaxed);
    m_Count.fetch_add(count, std::memory_order_relaxed);
}

// Everything TryChange leaves: no slot yet, a flush, a new peak.
void AllocatorCounters::ChangeSlow(int64_t bytes, int64_t count)
{
    int slotIndex = t_Slot;
    if (slotIndex <= 0)
    {
        ChangeShared(bytes, count);
        return;
    }
    Slot& slot = m_Slots[slotIndex];
    int64_t slotBytes = slot.bytes.load(std::memory_order_relaxed) + bytes;
    int64_t slotCount = slot.count.load(std::memory_order_relaxed) + count;
    // With 65000 bytes in the slot, adding 1000 gives 66000, above 65536, so the whole 66000 goes
    // to the totals and the slot restarts at zero. Exactly 65536 would still stay in the slot.
    if (slotBytes > kFlushThreshold || slotBytes < -kFlushThreshold)
    {
        Flush(slot, slotBytes, slotCount, bytes > 0);
        return;
    }
    slot.bytes.store(slotBytes, std::memory_order_relaxed);
    slot.count.store(slotCount, std::memory_order_relaxed);
    if (bytes > 0)
        RaisePeak(m_Bytes.load(std::memory_order_relaxed) + slotBytes);
}

// A thread's first change takes a free slot of its own, or stays on the shared one.
void AllocatorCounters::ChangeShared(int64_t bytes, int64_t count)
{
    if (t_Slot < 0)
    {
        int slot = 0;
        uint64_t used = g_SlotsInUse.load(std::memory_order_relaxed);
        while (~used != 0)
        {
            // Picks the lowest clear bit: with bits 0, 1 and 3 set, the candidate is 2. A failed
            // exchange reloads used, so the next round sees the other thread's claim.
            int candidate = __builtin_ctzll(~used);
            if (g_SlotsInUse.compare_exchange_weak(used, used | (uint64_t(1) << candidate),
                                                   std::memory_order_acquire, std::memory_order_relaxed))
            {
                slot = candidate;
                break;
            }
        }
        // Must be set before Change is called again, or that call would come back here to claim
        // another slot. If all 64 bits were taken, the value is 0 and the thread keeps using the
        // totals directly.
        t_Slot = slot;
        if (slot > 0)
        {
            Change(bytes, count);
            return;
        }
    }
    int64_t total = m_Bytes.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    m_Count.fetch_add(count, std::memory_order_relaxed);
    RaisePeak(total);
}

void AllocatorCounters::Flush(Slot& slot, int64_t slotBytes, int64_t slotCount, bool raisePeak)
{
    slot.bytes.store(0, std::memory_order_relaxed);
    slot.count.store(0, std::memory_order_relaxed);
    m_Bytes.fetch_add(slotBytes, std::memory_order_relaxed);
    m_Count.fetch_add(slotCount, std::memory_order_relaxed);
    if (raisePeak)
        RaisePeak(m_Bytes.load(std::memory_order_relaxed));
}

void AllocatorCounters::ReleaseThreadSlot()
{
    int slot = t_Slot;
    // Zero rather than -1, so that later changes by this thread go to the totals and do not claim
    // a new slot.
    t_Slot = 0;
    if (slot <= 0)
        return;
    {
        CounterSetsLock lock;
        for (AllocatorCounters* counters : g_CounterSets)
        {
            if (counters != nullptr)
                counters->FlushSlot(slot);
        }
    }
    // Cleared only after the folding. The release pairs with the acquire in ChangeShared, so the
    // next owner finds the slot as it was left here.
    g_SlotsInUse.fetch_and(~(uint64_t(1) << slot), std::memory_order_release);
}

void AllocatorCounters::RaisePeak(int64_t candidate)
{
    // A failed exchange reloads peak, so the loop ends once this candidate or one at least as
    // large is recorded.
    int64_t peak = m_PeakBytes.load(std::memory_order_relaxed);
    while (candidate > peak &&
           !m_PeakBytes.compare_exchange_weak(peak, candidate, std::memory_order_relaxed))
    {
    }
}

size_t AllocatorCounters::GetBytes() const
{
    int64_t total = m_Bytes.load(std::memory_order_relaxed);
    for (const Slot& slot : m_Slots)
        total += slot.bytes.load(std::memory_order_relaxed);
    // A thread that frees blocks made by others has negative deltas, and slots are read at
    // different moments, so a passing sum can fall below zero; it is reported as 0.
    return total > 0 ? static_cast<size_t>(total) : 0;
}

size_t AllocatorCounters::GetCount() const
{
    int64_t total = m_Count.load(std::memory_order_relaxed);
    for (const Slot& slot : m_Slots)
        total += slot.count.load(std::memory_order_relaxed);
    return total > 0 ? static_cast<size_t>(total) : 0;
}

size_t AllocatorCounters::GetPeakBytes() const
{
    int64_t peak = m_PeakBytes.load(std::memory_order_relaxed);
    size_t now = GetBytes();
    // Deltas still in the slots can put the current sum above the recorded peak, so the larger of
    // the two is returned.
    return now > static_cast<size_t>(peak) ? now : static_cast<size_t>(peak);
}
