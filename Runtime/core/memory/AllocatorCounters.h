#pragma once
// Live-block statistics that many threads update at once without sharing a cache
// line. Each thread that allocates gets its own slot of deltas and folds it into
// the shared totals only when the delta passes kFlushThreshold bytes, so the hot
// path touches no line another thread writes. Totals are exact once the threads
// are quiet; the peak is exact for one thread and may miss a peak by up to
// kFlushThreshold per other thread that allocates at the same time.
//
// A plain pair of atomic counters was tried first: with eight threads the counter
// line bounced between cores on every call and the general heap ran several times
// slower than malloc.

#include <atomic>
#include <cstddef>
#include <cstdint>

class AllocatorCounters
{
public:
    static constexpr int kSlotCount = 64;
    static constexpr int64_t kFlushThreshold = 64 * 1024;

    AllocatorCounters();
    ~AllocatorCounters();
    AllocatorCounters(const AllocatorCounters&) = delete;
    AllocatorCounters& operator=(const AllocatorCounters&) = delete;

    void Add(size_t bytes) { Change(static_cast<int64_t>(bytes), 1); }
    void Remove(size_t bytes) { Change(-static_cast<int64_t>(bytes), -1); }
    /// Add and Remove when the calling thread's slot takes the change as it is (no
    /// flush, no new peak); false, and nothing done, otherwise. For callers that keep
    /// their common path free of calls.
    bool TryAdd(size_t bytes) { return TryChange(static_cast<int64_t>(bytes), 1); }
    bool TryRemove(size_t bytes) { return TryChange(-static_cast<int64_t>(bytes), -1); }

    size_t GetBytes() const;
    size_t GetCount() const;
    size_t GetPeakBytes() const;

    /// Folds the calling thread's deltas into the totals of every counter set and
    /// gives its slot back (thread end). The thread goes on with the shared slot.
    static void ReleaseThreadSlot();

private:
    bool TryChange(int64_t bytes, int64_t count)
    {
        int slotIndex = t_Slot;
        if (slotIndex <= 0)
            return false;
        // Only the owning thread writes its slot, so a load and a store suffice.
        Slot& slot = m_Slots[slotIndex];
        int64_t slotBytes = slot.bytes.load(std::memory_order_relaxed) + bytes;
        if (slotBytes > kFlushThreshold || slotBytes < -kFlushThreshold)
            return false;
        if (bytes > 0 && m_Bytes.load(std::memory_order_relaxed) + slotBytes > m_PeakBytes.load(std::memory_order_relaxed))
            return false;
        slot.bytes.store(slotBytes, std::memory_order_relaxed);
        slot.count.store(slot.count.load(std::memory_order_relaxed) + count, std::memory_order_relaxed);
        return true;
    }
    void Change(int64_t bytes, int64_t count)
    {
        if (!TryChange(bytes, count))
            ChangeSlow(bytes, count);
    }
    void ChangeSlow(int64_t bytes, int64_t count);
    void ChangeShared(int64_t bytes, int64_t count);
    void FlushSlot(int slotIndex);
    void RaisePeak(int64_t candidate);

    struct alignas(64) Slot
    {
        std::atomic<int64_t> bytes{0};
        std::atomic<int64_t> count{0};
    };
    void Flush(Slot& slot, int64_t slotBytes, int64_t slotCount, bool raisePeak);

    // The calling thread's slot: -1 before its first change, 0 for the shared one.
    static inline constinit thread_local int t_Slot = -1;

    // Slot 0 is shared by threads without a slot of their own and is never used;
    // those threads change the totals directly.
    Slot m_Slots[kSlotCount];
    alignas(64) std::atomic<int64_t> m_Bytes;
    std::atomic<int64_t> m_Count;
    alignas(64) std::atomic<int64_t> m_PeakBytes;
};
