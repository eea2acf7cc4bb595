#include "Runtime/objects/streaming/WebStreamHeader.h"

#include "Runtime/objects/streaming/BigEndianCursor.h"

#include <cstring>

int WebStreamHeader::Parse(WebStreamHeader& header, const void* begin, const void* end)
{
    const UInt8* first = static_cast<const UInt8*>(begin);
    const UInt8* last = static_cast<const UInt8*>(end);
    if (first == nullptr || last < first)
        return kWebStreamHeaderNeedsMoreData;
    BigEndianCursor cursor(first, last);

    std::string signature;
    if (!cursor.ReadText(signature))
        return kWebStreamHeaderNeedsMoreData;
    if (signature != kWebStreamCompressedSignature && signature != kWebStreamStoredSignature)
        return kWebStreamHeaderInvalid;
    header.m_Compressed = signature == kWebStreamCompressedSignature;

    if (!cursor.ReadU32(header.m_FormatVersion) || !cursor.ReadText(header.m_FirstVersion) ||
        !cursor.ReadText(header.m_SecondVersion) || !cursor.ReadU32(header.m_UnusedValue) ||
        !cursor.ReadU32(header.m_HeaderSize))
        return kWebStreamHeaderNeedsMoreData;
    if (header.m_HeaderSize > static_cast<size_t>(last - first))
        return kWebStreamHeaderNeedsMoreData;

    UInt32 levelCount = 0;
    if (!cursor.ReadU32(header.m_RequiredLevelCount) || !cursor.ReadU32(levelCount))
        return kWebStreamHeaderNeedsMoreData;
    if (header.m_RequiredLevelCount > levelCount)
        return kWebStreamHeaderInvalid;
    // The count comes from outside: the rows must be in the buffer before
    // the table is sized for them.
    if (levelCount > cursor.Remaining() / (2 * sizeof(UInt32)))
        return kWebStreamHeaderNeedsMoreData;
    header.m_Levels.resize_uninitialized(levelCount);
    for (WebStreamLevel& level : header.m_Levels)
    {
        cursor.ReadU32(level.compressedEnd);
        cursor.ReadU32(level.uncompressedEnd);
    }

    header.m_CompleteFileSize = 0;
    if (header.m_FormatVersion >= 2)
    {
        if (!cursor.ReadU32(header.m_CompleteFileSize))
            return kWebStreamHeaderNeedsMoreData;
        if (header.m_FormatVersion >= 3 && !cursor.Skip(sizeof(UInt32)))
            return kWebStreamHeaderNeedsMoreData;
    }
    header.m_Parsed = true;
    return kWebStreamHeaderComplete;
}
