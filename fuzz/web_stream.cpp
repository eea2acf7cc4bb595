// The web stream container's header parser and directory reader on arbitrary
// bytes: the header is parsed from the input; when it is complete, the bytes
// after it are read as a directory, then handed in pieces to the data reader
// of the header's kind (as a stream's worker would): the stored one lists the
// complete files from its blocks, the compressed one decodes LZMA first; both
// check a CRC taken from the input.

#include "Runtime/objects/streaming/CompressedFileStream.h"
#include "Runtime/objects/streaming/UncompressedFileStream.h"
#include "Runtime/objects/streaming/WebStreamDirectory.h"
#include "Runtime/objects/streaming/WebStreamHeader.h"

#include "fuzz/FuzzEngineStart.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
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
    std::unique_ptr<FileStream> stream;
    if (header.m_Compressed)
        stream = std::make_unique<CompressedFileStreamMemory>(header.m_UnusedValue);
    else
        stream = std::make_unique<UncompressedFileStream>(expected, header.m_UnusedValue);
    FileStream& reader = *stream;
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
