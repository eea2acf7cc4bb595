#pragma once
// The directory at the start of a web stream's decoded data: a u32 file count,
// then per file its NUL-terminated name, its offset and its size (big-endian
// u32). A file's bytes are [offset, offset + size) of the decoded data.

#include "Runtime/core/utilities/BaseTypes.h"

#include <cstddef>
#include <string>
#include <vector>

/// The directory must lie inside this many bytes at the start of the data.
constexpr size_t kWebStreamDirectoryLimit = 102400;

struct WebStreamDirectoryEntry
{
    std::string name;
    UInt32 start;
    UInt32 end;
};

/// Reads the directory from [begin, end) into entries (emptied first). False
/// when a count, name, offset or size is cut off by end, or when a file's
/// range does not lie inside decodedSize bytes; entries is then empty.
bool ReadWebStreamDirectory(const UInt8* begin, const UInt8* end, UInt32 decodedSize,
                            std::vector<WebStreamDirectoryEntry>& entries);
