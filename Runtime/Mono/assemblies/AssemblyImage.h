#pragma once
// Reading an assembly image's bytes for the checks that run before the
// scripting runtime sees it: bounded little-endian reads, the PE sections,
// and the metadata streams the CLI header points at.

#include <cstddef>
#include <cstdint>
#include <string>

namespace AssemblyImage
{
/// Little-endian reads that fail instead of running past the end.
class Bytes
{
public:
    Bytes(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}

    bool Has(size_t offset, size_t count) const { return offset <= m_Size && count <= m_Size - offset; }
    bool U16(size_t offset, uint32_t& value) const
    {
        if (!Has(offset, 2))
            return false;
        value = m_Data[offset] | (m_Data[offset + 1] << 8);
        return true;
    }
    bool U32(size_t offset, uint32_t& value) const
    {
        if (!Has(offset, 4))
            return false;
        value = static_cast<uint32_t>(m_Data[offset]) | (static_cast<uint32_t>(m_Data[offset + 1]) << 8) |
                (static_cast<uint32_t>(m_Data[offset + 2]) << 16) | (static_cast<uint32_t>(m_Data[offset + 3]) << 24);
        return true;
    }
    const uint8_t* At(size_t offset) const { return m_Data + offset; }
    size_t Size() const { return m_Size; }

private:
    const uint8_t* m_Data;
    size_t m_Size;
};

struct Heap
{
    size_t offset = 0;
    size_t size = 0;
    bool present = false;
};

struct Metadata
{
    Heap strings, blobs, guids, userStrings, tables;
    size_t sectionTable = 0;
    uint32_t sectionCount = 0;
};

/// The file offset of length bytes at an RVA, through the section that
/// holds them; false when no section holds them all inside the file.
bool OffsetOfRVA(const Bytes& file, size_t sectionTable, uint32_t sections, uint32_t rva, uint32_t length,
                 size_t& offset);
/// The metadata streams of the PE image; false with the reason when the
/// headers do not lead to a table stream inside the file.
bool FindMetadata(const Bytes& file, Metadata& metadata, std::string& error);
} // namespace AssemblyImage
