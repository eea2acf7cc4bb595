/*
 * Carves blocks out of one pool by keeping the free ones in lists by size, with two levels of
 * bitmaps telling which lists hold anything. An allocation rounds the request, finds a list whose
 * blocks all fit, unlinks its head and gives a large enough tail back to the lists. A free merges
 * the block with its free physical neighbours before listing the result, so two free blocks never
 * touch. Both depend on each block's size word, which carries the free state of the block and of
 * the one before it. All state lives in the pool, so tlsf_create must come first.
 */
#include "Runtime/core/memory/TLSF.h"

#include "Runtime/core/utilities/LogReport.h"

#include <cstdint>
#include <cstring>

// The largest pool the classic form accepts gives a first block of exactly 2^30
// bytes, which maps to a first-level class one past the table. The pool limit
// stops 8 bytes short of that, so every block the heap can hold has a list.

namespace
{
constexpr int kAlignSizeLog2 = 3;
constexpr size_t kAlignSize = size_t(1) << kAlignSizeLog2;
constexpr int kSlIndexCountLog2 = 5;
constexpr int kSlIndexCount = 1 << kSlIndexCountLog2;
constexpr int kFlIndexMax = 30;
constexpr int kFlIndexShift = kSlIndexCountLog2 + kAlignSizeLog2;
// 30 - 8 + 1 = 23 classes: class 0 takes sizes below 256, class 22 takes 2^29 up to just under
// 2^30.
constexpr int kFlIndexCount = kFlIndexMax - kFlIndexShift + 1;
constexpr size_t kSmallBlockSize = size_t(1) << kFlIndexShift;

constexpr size_t kFreeBit = 1;
// Tells tlsf_free whether prevPhysical may be read; while the previous block is used, that word is
// part of its caller's data.
constexpr size_t kPrevFreeBit = 2;
constexpr size_t kFlagBits = kFreeBit | kPrevFreeBit;

struct BlockHeader
{
    BlockHeader* prevPhysical; // only valid while the previous block is free
    size_t size;               // usable bytes | flags
    BlockHeader* nextFree;     // only in free blocks
    BlockHeader* prevFree;
};

constexpr size_t kBlockHeaderOverhead = sizeof(size_t);
constexpr size_t kBlockStartOffset = offsetof(BlockHeader, size) + sizeof(size_t);

struct Control
{
    // Ends each free list in place of a null pointer, so linking and unlinking need no null tests.
    // Its own links get overwritten along the way and carry no meaning; only its address is
    // compared.
    BlockHeader nullBlock;
    // A bit is set while some list of that class holds a block; slBitmap does the same for the
    // single lists.
    uint32_t flBitmap;
    uint32_t slBitmap[kFlIndexCount];
    BlockHeader* blocks[kFlIndexCount][kSlIndexCount];
};

static_assert(sizeof(Control) == kTlsfControlSize);
static_assert(kBlockHeaderOverhead * 2 == kTlsfPoolOverhead);
// A free block's usable area must hold its two list links and, in its last word, the next block's
// prevPhysical: 3 * 8 = 24 bytes.
static_assert(sizeof(BlockHeader) - sizeof(BlockHeader*) == kTlsfBlockSizeMin);
static_assert(kFlIndexCount <= 32);

// The builtins are undefined for 0: sizes reach this one only from 256 up, and LowestBit gets
// bitmaps with a bit set.
int HighestBit(size_t value) { return 63 - __builtin_clzll(value); }
int LowestBit(uint32_t value) { return __builtin_ctz(value); }

size_t BlockSize(const BlockHeader* block) { return block->size & ~kFlagBits; }
// Keeps the flags already in the word, so the header must be initialised before this is called.
void SetBlockSize(BlockHeader* block, size_t size) { block->size = size | (block->size & kFlagBits); }
bool IsFree(const BlockHeader* block) { return (block->size & kFreeBit) != 0; }
bool IsPrevFree(const BlockHeader* block) { return (block->size & kPrevFreeBit) != 0; }
bool IsLast(const BlockHeader* block) { return BlockSize(block) == 0; }
void SetFree(BlockHeader* block) { block->size |= kFreeBit; }
void SetUsed(BlockHeader* block) { block->size &= ~kFreeBit; }
void SetPrevFree(BlockHeader* block) { block->size |= kPrevFreeBit; }
void SetPrevUsed(BlockHeader* block) { block->size &= ~kPrevFreeBit; }

char* BlockToPtr(BlockHeader* block) { return reinterpret_cast<char*>(block) + kBlockStartOffset; }
BlockHeader* BlockFromPtr(const void* ptr)
{
    return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(ptr)) - kBlockStartOffset);
}
// The next block's header starts in the last word of this block's usable area.
BlockHeader* NextBlock(BlockHeader* block)
{
    return reinterpret_cast<BlockHeader*>(BlockToPtr(block) + BlockSize(block) - kBlockHeaderOverhead);
}
BlockHeader* LinkNext(BlockHeader* block)
{
    BlockHeader* next = NextBlock(block);
    next->prevPhysical = block;
    return next;
}
void MarkFree(BlockHeader* block)
{
    BlockHeader* next = LinkNext(block);
    SetPrevFree(next);
    SetFree(block);
}
void MarkUsed(BlockHeader* block)
{
    SetPrevUsed(NextBlock(block));
    SetUsed(block);
}

Control* ToControl(tlsf_t tlsf) { return static_cast<Control*>(tlsf); }
// The header starts 8 bytes before the control's end, which puts its size word at offset 6016 and
// the first usable byte at 6024.
BlockHeader* FirstBlock(Control* control)
{
    return reinterpret_cast<BlockHeader*>(reinterpret_cast<char*>(control) + kTlsfControlSize - sizeof(BlockHeader*));
}

// A result of 0 means the request is refused. 10 becomes 24 and 100 becomes 104.
size_t AdjustRequest(size_t size)
{
    if (size == 0 || size >= kTlsfBlockSizeMax)
        return 0;
    size_t aligned = (size + kAlignSize - 1) & ~(kAlignSize - 1);
    // Rounding can itself reach the limit: 2^30 - 3 becomes 2^30.
    if (aligned >= kTlsfBlockSizeMax)
        return 0;
    return aligned < kTlsfBlockSizeMin ? kTlsfBlockSizeMin : aligned;
}

void MappingInsert(size_t size, int& fl, int& sl)
{
    if (size < kSmallBlockSize)
    {
        fl = 0;
        sl = static_cast<int>(size / kAlignSize);
        return;
    }
    // Size 1000 has highest bit 9, so fl = 9 - 7 = 2 and sl = (1000 >> 4) ^ 32 = 62 ^ 32 = 30, the
    // list for 992 to 1007.
    int h = HighestBit(size);
    sl = static_cast<int>(size >> (h - kSlIndexCountLog2)) ^ kSlIndexCount;
    fl = h - (kFlIndexShift - 1);
}

// Raising the size to the top of its list first means any block of the list found
// is large enough, so the search never scans a list.
void MappingSearch(size_t size, int& fl, int& sl)
{
    // 1000 becomes 1015, which maps to list 31 (1008 to 1023). A free block of exactly 1000 bytes
    // is therefore passed over, the price of not scanning list 30.
    if (size >= kSmallBlockSize)
        size += (size_t(1) << (HighestBit(size) - kSlIndexCountLog2)) - 1;
    MappingInsert(size, fl, sl);
}

BlockHeader* FindSuitable(Control* control, int& fl, int& sl)
{
    // Rounding up can leave the table: a request of 2^30 - 8 maps to class 23.
    if (fl >= kFlIndexCount)
        return nullptr;
    uint32_t slMap = control->slBitmap[fl] & (~0u << sl);
    if (slMap == 0)
    {
        // Any block of a higher class is larger than the request, so the lowest set bits give the
        // tightest list left. fl and sl are updated because RemoveFree needs the list the block is
        // really in.
        uint32_t flMap = fl + 1 < 32 ? control->flBitmap & (~0u << (fl + 1)) : 0;
        if (flMap == 0)
            return nullptr;
        fl = LowestBit(flMap);
        slMap = control->slBitmap[fl];
    }
    sl = LowestBit(slMap);
    return control->blocks[fl][sl];
}

void RemoveFree(Control* control, BlockHeader* block, int fl, int sl)
{
    BlockHeader* prev = block->prevFree;
    BlockHeader* next = block->nextFree;
    next->prevFree = prev;
    prev->nextFree = next;
    if (control->blocks[fl][sl] == block)
    {
        control->blocks[fl][sl] = next;
        if (next == &control->nullBlock)
        {
            // The bits must be cleared with the last block, or a later search would land on an
            // empty list.
            control->slBitmap[fl] &= ~(1u << sl);
            if (control->slBitmap[fl] == 0)
                control->flBitmap &= ~(1u << fl);
        }
    }
}

void InsertFree(Control* control, BlockHeader* block, int fl, int sl)
{
    BlockHeader* current = control->blocks[fl][sl];
    block->nextFree = current;
    block->prevFree = &control->nullBlock;
    current->prevFree = block;
    control->blocks[fl][sl] = block;
    control->flBitmap |= 1u << fl;
    control->slBitmap[fl] |= 1u << sl;
}

// Finds the list from the current size, so it must run before the size changes.
void RemoveBlock(Control* control, BlockHeader* block)
{
    int fl, sl;
    MappingInsert(BlockSize(block), fl, sl);
    RemoveFree(control, block, fl, sl);
}

void InsertBlock(Control* control, BlockHeader* block)
{
    int fl, sl;
    MappingInsert(BlockSize(block), fl, sl);
    InsertFree(control, block, fl, sl);
}

// The 32 bytes cover the remainder's size word and its 24-byte minimum.
bool CanSplit(const BlockHeader* block, size_t size) { return BlockSize(block) >= sizeof(BlockHeader) + size; }

// Cuts the block down to size; the rest becomes a free block of its own, whose
// previous block (the one cut) counts as used until the caller says otherwise.
BlockHeader* Split(BlockHeader* block, size_t size)
{
    BlockHeader* remainder = reinterpret_cast<BlockHeader*>(BlockToPtr(block) + size - kBlockHeaderOverhead);
    // Assigned whole, because these bytes were usable memory and hold no valid flags. It needs the
    // old size, so it precedes SetBlockSize: cutting 128 to 40 leaves 128 - 40 - 8 = 80.
    remainder->size = (BlockSize(block) - size - kBlockHeaderOverhead) | kFreeBit;
    SetBlockSize(block, size);
    BlockHeader* next = LinkNext(remainder);
    SetPrevFree(next);
    return remainder;
}

// Grows prev over block; prev must be free and out of its list.
BlockHeader* Absorb(BlockHeader* prev, BlockHeader* block)
{
    // The absorbed block's size word becomes usable space: 40 and 80 merge into 128.
    SetBlockSize(prev, BlockSize(prev) + BlockSize(block) + kBlockHeaderOverhead);
    LinkNext(prev);
    return prev;
}

BlockHeader* MergeNext(Control* control, BlockHeader* block)
{
    BlockHeader* next = NextBlock(block);
    // The sentinel is never marked free, which stops merging at the pool's end.
    if (IsFree(next))
    {
        RemoveBlock(control, next);
        block = Absorb(block, next);
    }
    return block;
}

void PrintBlock(void* ptr, size_t size, int used, void*)
{
    PrintConsole("\t%p %s size: %x (%p)\n", ptr, used ? "used" : "free", static_cast<unsigned>(size),
                 static_cast<void*>(BlockFromPtr(ptr)));
}
} // namespace

tlsf_t tlsf_create(void* memory, size_t bytes)
{
    bytes &= ~(kAlignSize - 1);
    if (bytes < kTlsfMinPoolSize || bytes > kTlsfMaxPoolSize)
    {
        PrintConsole("tlsf_create: Pool size must be between %u and %u bytes.\n",
                     static_cast<unsigned>(kTlsfMinPoolSize), static_cast<unsigned>(kTlsfMaxPoolSize));
        return nullptr;
    }
    if (reinterpret_cast<uintptr_t>(memory) % kAlignSize != 0)
    {
        ErrorString("tlsf_create: pool memory must be 8-byte aligned");
        return nullptr;
    }

    Control* control = static_cast<Control*>(memory);
    control->nullBlock.prevPhysical = nullptr;
    control->nullBlock.size = 0;
    control->nullBlock.nextFree = &control->nullBlock;
    control->nullBlock.prevFree = &control->nullBlock;
    control->flBitmap = 0;
    for (int fl = 0; fl < kFlIndexCount; ++fl)
    {
        control->slBitmap[fl] = 0;
        for (int sl = 0; sl < kSlIndexCount; ++sl)
            control->blocks[fl][sl] = &control->nullBlock;
    }

    // The first block's previous-block word overlaps the control's last word; it is
    // never read because nothing lies before the first block.
    BlockHeader* block = FirstBlock(control);
    block->size = (bytes - kTlsfControlSize - kTlsfPoolOverhead) | kFreeBit;
    InsertBlock(control, block);

    BlockHeader* sentinel = LinkNext(block);
    // Size 0 marks the end for every walk. The word fills the pool's last 8 bytes.
    sentinel->size = kPrevFreeBit;
    return control;
}

void tlsf_destroy(tlsf_t)
{
}

void* tlsf_malloc(tlsf_t tlsf, size_t size)
{
    Control* control = ToControl(tlsf);
    size_t request = AdjustRequest(size);
    if (request == 0)
        return nullptr;
    int fl, sl;
    MappingSearch(request, fl, sl);
    BlockHeader* block = FindSuitable(control, fl, sl);
    if (block == nullptr || block == &control->nullBlock)
        return nullptr;
    RemoveFree(control, block, fl, sl);

    if (CanSplit(block, request))
    {
        BlockHeader* remainder = Split(block, request);
        // Needs no merge: the block was free, so its next neighbour is in use.
        InsertBlock(control, remainder);
    }
    MarkUsed(block);
    return BlockToPtr(block);
}

void tlsf_free(tlsf_t tlsf, void* ptr)
{
    if (ptr == nullptr)
        return;
    Control* control = ToControl(tlsf);
    BlockHeader* block = BlockFromPtr(ptr);
    // Must precede the merges: Absorb renews the next block's back link but does not set its
    // previous-free flag.
    MarkFree(block);
    if (IsPrevFree(block))
    {
        BlockHeader* prev = block->prevPhysical;
        RemoveBlock(control, prev);
        block = Absorb(prev, block);
    }
    block = MergeNext(control, block);
    // Listed last, once the merged size that selects the list is final.
    InsertBlock(control, block);
}

void* tlsf_realloc(tlsf_t tlsf, void* ptr, size_t size)
{
    if (ptr != nullptr && size == 0)
    {
        tlsf_free(tlsf, ptr);
        return nullptr;
    }
    if (ptr == nullptr)
        return tlsf_malloc(tlsf, size);
    if (size >= kTlsfBlockSizeMax)
        return nullptr;

    Control* control = ToControl(tlsf);
    BlockHeader* block = BlockFromPtr(ptr);
    BlockHeader* next = NextBlock(block);
    size_t current = BlockSize(block);
    // Meaningful only when next is free; the test below checks that first.
    size_t combined = current + BlockSize(next) + kBlockHeaderOverhead;
    size_t request = AdjustRequest(size);
    if (request == 0)
        return nullptr;

    if (request > current && (!IsFree(next) || request > combined))
    {
        void* moved = tlsf_malloc(tlsf, size);
        if (moved != nullptr)
        {
            std::memcpy(moved, ptr, current < size ? current : size);
            tlsf_free(tlsf, ptr);
        }
        return moved;
    }

    if (request > current)
    {
        RemoveBlock(control, next);
        Absorb(block, next);
        // The block after the absorbed one still has its previous-free flag set; this clears it.
        MarkUsed(block);
    }
    if (CanSplit(block, request))
    {
        BlockHeader* remainder = Split(block, request);
        // After a shrink the following block may be free, and leaving it separate would put two
        // free blocks side by side.
        remainder = MergeNext(control, remainder);
        InsertBlock(control, remainder);
    }
    return ptr;
}

int tlsf_check(tlsf_t tlsf)
{
    Control* control = ToControl(tlsf);
    int status = 0;
    auto require = [&status](bool condition) {
        if (!condition)
            --status;
    };

    // Physical order: each block's flags and back link must agree with the block before it.
    BlockHeader* previous = nullptr;
    // The sentinel's flags are checked too, before the loop ends on it.
    for (BlockHeader* block = FirstBlock(control);; block = NextBlock(block))
    {
        bool previousFree = previous != nullptr && IsFree(previous);
        require(IsPrevFree(block) == previousFree);
        if (previousFree)
            require(block->prevPhysical == previous);
        if (IsLast(block))
            break;
        require(BlockSize(block) % kAlignSize == 0 && BlockSize(block) >= kTlsfBlockSizeMin);
        previous = block;
    }

    for (int fl = 0; fl < kFlIndexCount; ++fl)
    {
        for (int sl = 0; sl < kSlIndexCount; ++sl)
        {
            bool flMap = (control->flBitmap & (1u << fl)) != 0;
            uint32_t slList = control->slBitmap[fl];
            bool slMap = (slList & (1u << sl)) != 0;
            BlockHeader* block = control->blocks[fl][sl];

            if (!flMap)
                require(!slMap);
            if (!slMap)
            {
                require(block == &control->nullBlock);
                continue;
            }
            require(slList != 0);
            require(block != &control->nullBlock);
            for (; block != &control->nullBlock; block = block->nextFree)
            {
                require(IsFree(block));
                require(!IsPrevFree(block));
                require(!IsFree(NextBlock(block)));
                require(IsPrevFree(NextBlock(block)));
                require(BlockSize(block) >= kTlsfBlockSizeMin);
                int blockFl, blockSl;
                MappingInsert(BlockSize(block), blockFl, blockSl);
                require(blockFl == fl && blockSl == sl);
            }
        }
    }
    return status;
}

void tlsf_walk_heap(tlsf_t tlsf, tlsf_walker walker, void* user)
{
    if (walker == nullptr)
        walker = PrintBlock;
    // The step reads the block's size after the walker returns, so the walker must leave the heap
    // unchanged.
    for (BlockHeader* block = FirstBlock(ToControl(tlsf)); !IsLast(block); block = NextBlock(block))
        walker(BlockToPtr(block), BlockSize(block), !IsFree(block), user);
}

size_t tlsf_block_size(const void* ptr)
{
    // Can exceed the request through rounding and through a tail too small to split off, which is
    // at most 24 bytes.
    return ptr ? BlockSize(BlockFromPtr(ptr)) : 0;
}
