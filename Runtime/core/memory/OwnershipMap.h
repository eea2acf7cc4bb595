#pragma once
// Which pointers are live blocks of one allocator: one byte per 32-byte granule
// of the 48-bit user address space, in a three-level table, so that an ownership
// test is three table loads and never asks the system heap about a pointer it may
// not have handed out. The byte says which 16-byte half of the granule holds the
// block start (1 or 2), or 0 for none; the allocators keep their block starts at
// least 32 bytes apart, so one byte per granule is enough.
//
// A bit per 16-byte granule was the first version. Setting and clearing bits that
// other threads share needs locked read-modify-write instructions, and those were
// most of the cost of a small allocation; a byte is stored plainly.
//
// Tables are made with a compare-and-swap and stay until the map is destroyed:
// freeing an emptied leaf would race with a thread about to register in it. A leaf
// costs 32 KiB per MiB of address space in use.

#include <atomic>
#include <cstddef>
#include <cstdint>

class OwnershipMap
{
public:
    /// Addresses at or above 2^kAddressBits cannot be registered.
    static constexpr int kAddressBits = 48;
    /// Two registered blocks must start at least this many bytes apart.
    static constexpr size_t kGranule = 32;

    OwnershipMap();
    ~OwnershipMap();
    OwnershipMap(const OwnershipMap&) = delete;
    OwnershipMap& operator=(const OwnershipMap&) = delete;

    /// Set when the tables for ptr exist already; false, and nothing done, when they
    /// do not or the granule is taken (Set then makes them, or fails). Calls nothing.
    bool TrySet(const void* ptr)
    {
        uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
        std::atomic<uint8_t>* granule = Lookup(address);
        if (granule == nullptr || granule->load(std::memory_order_relaxed) != 0)
            return false;
        granule->store(Mark(address), std::memory_order_release);
        return true;
    }
    /// ptr must be 16-byte aligned. False when it is not, when the address is out
    /// of range, when a table could not be made, or when another live block starts
    /// in the same granule (IsGranuleTaken tells).
    bool Set(const void* ptr)
    {
        uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
        std::atomic<uint8_t>* granule = Lookup(address);
        if (granule == nullptr && (granule = FindOrCreateGranule(address)) == nullptr)
            return false;
        if (granule->load(std::memory_order_relaxed) != 0)
            return false;
        granule->store(Mark(address), std::memory_order_release);
        return true;
    }
    /// True when ptr was registered; it no longer is. A plain load and store: only
    /// the block's owner frees it. The check still catches a block freed twice, or a
    /// pointer that was never handed out.
    bool Clear(const void* ptr)
    {
        uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
        std::atomic<uint8_t>* granule = Lookup(address);
        if (granule == nullptr || granule->load(std::memory_order_acquire) != Mark(address))
            return false;
        granule->store(0, std::memory_order_release);
        return true;
    }
    bool Test(const void* ptr) const
    {
        uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
        std::atomic<uint8_t>* granule = Lookup(address);
        return granule != nullptr && granule->load(std::memory_order_acquire) == Mark(address);
    }
    bool IsGranuleTaken(const void* ptr) const;

    /// Bytes of tables made so far.
    size_t GetTableBytes() const { return m_TableBytes.load(std::memory_order_relaxed); }

private:
    // Address bits 47..35 pick the middle table, 34..20 the leaf, 19..5 the byte.
    static constexpr int kRootBits = 13;
    static constexpr int kMiddleBits = 15;
    static constexpr int kLeafBits = 15;
    static constexpr int kGranuleBits = 5;
    static_assert(kRootBits + kMiddleBits + kLeafBits + kGranuleBits == kAddressBits);

    struct Leaf
    {
        std::atomic<uint8_t> granules[size_t(1) << kLeafBits];
    };
    struct Middle
    {
        std::atomic<Leaf*> leaves[size_t(1) << kMiddleBits];
    };
    struct Root
    {
        std::atomic<Middle*> middles[size_t(1) << kRootBits];
    };

    template <class Table>
    Table* GetOrCreate(std::atomic<Table*>& slot) const;
    std::atomic<uint8_t>* FindOrCreateGranule(uintptr_t address);
    // Blocks start on 16-byte boundaries, so an interior pointer finds nothing.
    static bool CanHold(uintptr_t address) { return (address & (~uintptr_t(0) << kAddressBits | 15)) == 0; }
    static size_t MiddleIndex(uintptr_t address)
    {
        return (address >> (kLeafBits + kGranuleBits)) & ((size_t(1) << kMiddleBits) - 1);
    }
    static size_t LeafIndex(uintptr_t address) { return (address >> kGranuleBits) & ((size_t(1) << kLeafBits) - 1); }
    std::atomic<uint8_t>* Lookup(uintptr_t address) const
    {
        if (!CanHold(address))
            return nullptr;
        Root* root = m_Root.load(std::memory_order_acquire);
        if (root == nullptr)
            return nullptr;
        Middle* middle = root->middles[address >> (kAddressBits - kRootBits)].load(std::memory_order_acquire);
        if (middle == nullptr)
            return nullptr;
        Leaf* leaf = middle->leaves[MiddleIndex(address)].load(std::memory_order_acquire);
        return leaf ? &leaf->granules[LeafIndex(address)] : nullptr;
    }
    static uint8_t Mark(uintptr_t address) { return static_cast<uint8_t>(((address >> 4) & 1) + 1); }

    mutable std::atomic<Root*> m_Root;
    mutable std::atomic<size_t> m_TableBytes;
};
