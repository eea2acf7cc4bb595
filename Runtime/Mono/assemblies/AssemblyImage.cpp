/*
 * Follows the chain of headers in a PE file down to its metadata streams, proving each range
 * inside the file before reading it. FindMetadata goes from the DOS and PE headers to the CLI
 * header and the metadata root, then records where each known stream lies. Two of those steps hold
 * an RVA, which OffsetOfRVA turns into a file offset through the section table. Failure at any
 * step stops the walk and leaves a reason in error.
 */
#include "Runtime/Mono/assemblies/AssemblyImage.h"

#include <algorithm>
#include <cstring>

namespace AssemblyImage
{
bool OffsetOfRVA(const Bytes& file, size_t sectionTable, uint32_t sections, uint32_t rva, uint32_t length,
                 size_t& offset)
{
    for (uint32_t i = 0; i < sections; ++i)
    {
        const size_t section = sectionTable + static_cast<size_t>(i) * 40;
        uint32_t virtualSize = 0, virtualAddress = 0, rawSize = 0, rawOffset = 0;
        if (!file.U32(section + 8, virtualSize) || !file.U32(section + 12, virtualAddress) ||
            !file.U32(section + 16, rawSize) || !file.U32(section + 20, rawOffset))
            return false;
        // The larger of the two sizes counts as the section's extent, summed in 64 bits so that an
        // address near 4 GB cannot wrap.
        const uint64_t extent = std::max(virtualSize, rawSize);
        if (rva >= virtualAddress && static_cast<uint64_t>(rva) + length <= virtualAddress + extent)
        {
            // With a section at address 0x2000 and raw offset 0x200, RVA 0x2008 gives 0x208. The
            // extent may exceed the raw data, so the range is still tested against the file.
            offset = static_cast<size_t>(rawOffset) + (rva - virtualAddress);
            return file.Has(offset, length);
        }
    }
    return false;
}

bool FindMetadata(const Bytes& file, Metadata& metadata, std::string& error)
{
    uint32_t peOffset = 0;
    if (!file.Has(0, 2) || file.At(0)[0] != 'M' || file.At(0)[1] != 'Z' || !file.U32(0x3C, peOffset) ||
        !file.Has(peOffset, 24) || std::memcmp(file.At(peOffset), "PE\0\0", 4) != 0)
    {
        error = "not a PE image";
        return false;
    }
    uint32_t sections = 0, optionalSize = 0, magic = 0;
    // The 24 bytes proved present above cover both fields, so these reads cannot fail.
    file.U16(peOffset + 6, sections);
    file.U16(peOffset + 20, optionalSize);
    const size_t optional = peOffset + 24;
    if (!file.U16(optional, magic) || (magic != 0x10B && magic != 0x20B))
    {
        error = "the PE optional header is missing or of an unknown kind";
        return false;
    }
    // The CLI header is data directory 14.
    const size_t directories = optional + (magic == 0x10B ? 96 : 112);
    uint32_t cliRVA = 0, cliSize = 0;
    // The optional header must reach past entry 14. The CLI header needs 16 bytes because the
    // metadata's RVA and size are read at 8 and 12.
    if (directories + 15 * 8 > optional + optionalSize || !file.U32(directories + 14 * 8, cliRVA) ||
        !file.U32(directories + 14 * 8 + 4, cliSize) || cliRVA == 0 || cliSize < 16)
    {
        error = "no CLI header";
        return false;
    }
    const size_t sectionTable = optional + optionalSize;
    metadata.sectionTable = sectionTable;
    metadata.sectionCount = sections;
    size_t cli = 0;
    uint32_t metadataRVA = 0, metadataSize = 0;
    if (!OffsetOfRVA(file, sectionTable, sections, cliRVA, 16, cli) || !file.U32(cli + 8, metadataRVA) ||
        !file.U32(cli + 12, metadataSize))
    {
        error = "the CLI header lies outside the file";
        return false;
    }
    size_t root = 0;
    // Twenty bytes hold the root's fixed fields with an empty version string. The whole metadata
    // range is proved here, which lets the stream loop work on offsets relative to the root.
    if (metadataSize < 20 || !OffsetOfRVA(file, sectionTable, sections, metadataRVA, metadataSize, root) ||
        std::memcmp(file.At(root), "BSJB", 4) != 0)
    {
        error = "the metadata root is missing or lies outside the file";
        return false;
    }
    const Bytes metadataBytes(file.At(root), metadataSize);
    uint32_t versionLength = 0, streamCount = 0;
    // The length is bounded before it is added: 0xFFFFFFF0 would wrap the 32-bit sum round to
    // offset 2.
    if (!metadataBytes.U32(12, versionLength) || versionLength > metadataSize || !metadataBytes.U16(16 + versionLength + 2, streamCount))
    {
        error = "the metadata root is cut short";
        return false;
    }
    size_t at = 16 + versionLength + 4;
    for (uint32_t i = 0; i < streamCount; ++i)
    {
        uint32_t offset = 0, size = 0;
        if (!metadataBytes.U32(at, offset) || !metadataBytes.U32(at + 4, size) || !metadataBytes.Has(offset, size))
        {
            error = "a metadata stream lies outside the metadata";
            return false;
        }
        at += 8;
        std::string name;
        while (metadataBytes.Has(at, 1) && *metadataBytes.At(at) != 0 && name.size() < 32)
            name += static_cast<char>(*metadataBytes.At(at++));
        if (!metadataBytes.Has(at, 1))
        {
            error = "a metadata stream's name is cut short";
            return false;
        }
        // Names are padded to four bytes: "#Blob" starting at 40 ends at 45, and the next stream
        // header starts at 48.
        at = (at + 1 + 3) & ~static_cast<size_t>(3);
        // Stored relative to the file, not to the root, since later checks read heaps through the
        // whole file's bytes.
        Heap heap{root + offset, size, true};
        if (name == "#Strings")
            metadata.strings = heap;
        else if (name == "#Blob")
            metadata.blobs = heap;
        else if (name == "#US")
            metadata.userStrings = heap;
        else if (name == "#GUID")
            metadata.guids = heap;
        else if (name == "#~" || name == "#-")
            metadata.tables = heap;
    }
    if (!metadata.tables.present)
    {
        error = "no metadata tables";
        return false;
    }
    return true;
}
} // namespace AssemblyImage
