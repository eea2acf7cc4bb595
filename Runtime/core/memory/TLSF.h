#pragma once
// Two-level segregated-fit pool heap: constant-time allocate and free inside one
// caller-supplied pool. The control structure sits at the start of the pool and
// the blocks follow it. No locking: the caller serialises every call on a pool.
//
// Figures for a 64-bit process: block sizes are multiples of 8, a used block
// costs one 8-byte size word, and the smallest block holds 24 bytes.

#include <cstddef>

using tlsf_t = void*;
/// Called for every physical block: usable pointer, usable size, used flag.
using tlsf_walker = void (*)(void* ptr, size_t size, int used, void* user);

/// Size of the control structure at the start of every pool.
constexpr size_t kTlsfControlSize = 6016;
/// Bytes a pool spends beyond the control: the first block's size word and the sentinel's.
constexpr size_t kTlsfPoolOverhead = 16;
/// Usable size limits of one block; requests of kTlsfBlockSizeMax or more fail.
constexpr size_t kTlsfBlockSizeMin = 24;
constexpr size_t kTlsfBlockSizeMax = size_t(1) << 30;
/// Pool sizes tlsf_create accepts (after rounding down to a multiple of 8).
constexpr size_t kTlsfMinPoolSize = kTlsfControlSize + kTlsfPoolOverhead + kTlsfBlockSizeMin;
constexpr size_t kTlsfMaxPoolSize = kTlsfControlSize + kTlsfPoolOverhead + kTlsfBlockSizeMax - 8;

/// Builds a heap in bytes of memory (8-byte aligned) holding one free block.
/// Null, with a console message, when the size is out of range.
tlsf_t tlsf_create(void* memory, size_t bytes);
/// Nothing to undo; the caller frees the pool memory.
void tlsf_destroy(tlsf_t tlsf);

/// Null when size is 0, too large or no free block fits. Results are 8-byte aligned.
void* tlsf_malloc(tlsf_t tlsf, size_t size);
/// Null is ignored.
void tlsf_free(tlsf_t tlsf, void* ptr);
/// Size 0 frees (result null); a null pointer allocates. On failure the block is untouched.
void* tlsf_realloc(tlsf_t tlsf, void* ptr, size_t size);

/// 0 when the heap is consistent, otherwise minus the number of failed conditions.
int tlsf_check(tlsf_t tlsf);
/// Visits every block from the first to the one before the sentinel; without a
/// walker each block is printed to the console.
void tlsf_walk_heap(tlsf_t tlsf, tlsf_walker walker, void* user);

/// Usable size of a block tlsf_malloc handed out.
size_t tlsf_block_size(const void* ptr);
