// The web stream container's header parser and directory reader on arbitrary
// bytes: the header is parsed from the input; when it is complete, the bytes
// after it are read as a directory, then handed in pieces to the stored data
// reader (as a stream's worker would), which lists the complete files from
// its blocks and checks a CRC taken from the input.

#include "Runtime/objects/streaming/UncompressedFileStream.h"
#include "Runtime/objects/streaming/WebStreamDirectory.h"
#include "Runtime/objects/streaming/WebStreamHeader.h"

#include "fuzz/FuzzEngineStart.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WebStreamHeader header;
    if (WebStreamHeader::Parse(header, data, data + size) != kWebStreamHeaderComplete)
        return 0;

    const UInt8* area = data + header.m_HeaderSize;
    const size_t areaSize = size - header.m_HeaderSize;
    std::vector<WebStreamDirectoryEntry> entries;
    ReadWebStreamDirectory(area, area + std::min(areaSize, kWebStreamDirectoryLimit), static_cast<UInt32>(areaSize),
                           entries);

    // The header's claim against what is there: the reader must not trust it.
    const UInt32 expected =
        header.m_CompleteFileSize >= header.m_HeaderSize ? header.m_CompleteFileSize - header.m_HeaderSize : 0;
    UncompressedFileStream reader(expected, header.m_UnusedValue);
    size_t at = 0;
    while (at < areaSize && !reader.HasError())
    {
        const size_t piece = std::min<size_t>(areaSize - at, 1 + (area[at] % 97) * 13);
        reader.Process(area + at, piece);
        reader.RefreshEntries();
        at += piece;
    }
    reader.Finish();
    return 0;
}
