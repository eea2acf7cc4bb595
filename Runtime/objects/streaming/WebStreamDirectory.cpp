#include "Runtime/objects/streaming/WebStreamDirectory.h"

#include "Runtime/objects/streaming/BigEndianCursor.h"

namespace
{
// The smallest entry: an empty name's NUL, the offset and the size.
constexpr size_t kMinimumEntrySize = 1 + 2 * sizeof(UInt32);
} // namespace

bool ReadWebStreamDirectory(const UInt8* begin, const UInt8* end, UInt32 decodedSize,
                            std::vector<WebStreamDirectoryEntry>& entries)
{
    entries.clear();
    if (begin == nullptr || end < begin)
        return false;
    BigEndianCursor cursor(begin, end);
    UInt32 count = 0;
    if (!cursor.ReadU32(count) || count > cursor.Remaining() / kMinimumEntrySize)
        return false;
    entries.reserve(count);
    for (UInt32 i = 0; i < count; ++i)
    {
        WebStreamDirectoryEntry entry;
        UInt32 offset = 0;
        UInt32 size = 0;
        if (!cursor.ReadText(entry.name) || !cursor.ReadU32(offset) || !cursor.ReadU32(size) ||
            offset > decodedSize || size > decodedSize - offset)
        {
            entries.clear();
            return false;
        }
        entry.start = offset;
        entry.end = offset + size;
        entries.push_back(std::move(entry));
    }
    return true;
}
