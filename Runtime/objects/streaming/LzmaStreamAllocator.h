#pragma once
// Memory of the LZMA decoder. The dictionary of an 8 MiB dictionary is asked
// for again by every large stream, so one block of exactly that size is kept
// for the life of the process and lent to one decoder at a time; every other
// request (and that size while the block is lent) comes from the File label.

#include <cstddef>

/// The size of the kept block: the dictionary of an 8 MiB LZMA dictionary.
constexpr size_t kLzmaKeptBlockSize = 8388608;

/// Null when the memory cannot be had (the decoder then reports its memory error).
void* LzmaStreamAllocate(size_t size);
/// Null is ignored. The kept block is only marked free again.
void LzmaStreamFree(void* block);

/// True while a decoder holds the kept block.
bool IsLzmaKeptBlockInUse();
/// Frees the kept block unless it is lent (shut-down).
void FreeLzmaKeptBlock();
