#pragma once
// The header of a web stream container: signature, versions, the header's own
// size, the level table and (by format version) the complete file size and the
// directory size. All words are big-endian u32, texts end with a NUL.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/core/utilities/BaseTypes.h"

#include <string>

/// Data area coded as one classic LZMA stream.
constexpr const char* kWebStreamCompressedSignature = "VeltoWeb";
/// Data area stored as it is.
constexpr const char* kWebStreamStoredSignature = "VeltoRaw";

/// One row of the level table: where level i ends in the data area as sent
/// (compressed end) and in the decoded data (uncompressed end).
struct WebStreamLevel
{
    UInt32 compressedEnd;
    UInt32 uncompressedEnd;
};

enum WebStreamHeaderParseResult
{
    kWebStreamHeaderComplete = 0,
    kWebStreamHeaderNeedsMoreData = 1,
    kWebStreamHeaderInvalid = 2,
};

struct WebStreamHeader
{
    UInt32 m_FormatVersion = 0;
    std::string m_FirstVersion;
    std::string m_SecondVersion;
    UInt32 m_UnusedValue = 0;
    /// The data area starts at this offset.
    UInt32 m_HeaderSize = 0;
    /// The whole container, header included; 0 before format version 2.
    UInt32 m_CompleteFileSize = 0;
    /// Levels that must be there before the stream counts as done.
    UInt32 m_RequiredLevelCount = 0;
    dynamic_array<WebStreamLevel> m_Levels;
    bool m_Parsed = false;
    bool m_Compressed = false;

    /// Reads a header from [begin, end) into header: a WebStreamHeaderParseResult.
    /// Never reads at or past end. The whole header (its header size) must be
    /// present; a level table that cannot fit in the bytes given is asked for
    /// as more data before anything is allocated for it.
    static int Parse(WebStreamHeader& header, const void* begin, const void* end);
};
