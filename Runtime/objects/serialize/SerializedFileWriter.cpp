/*
 * Collects objects and external references in memory and lays them out as one serialized file that
 * SerializedFile can read. WriteToBuffer does the work in a fixed order: it assigns data
 * positions, builds the metadata that stores them, derives the sizes and only then fills the
 * output. Versions from 9 on put the metadata between header and data, older ones put it at the
 * end. WriteToFile saves the same bytes to disk.
 */
#include "Runtime/objects/serialize/SerializedFileWriter.h"

#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/serialize/SwapEndianBytes.h"

#include <cstring>
#include <limits>

namespace
{
// Where object data begins in files that keep their metadata at the end.
constexpr UInt64 kOldLayoutDataStart = 32;

// Rounds up by integer division, so the alignment may be any number but zero. For 13 and 8 it
// gives 20 / 8 * 8 = 16; a multiple stays as it is.
UInt64 AlignUp(UInt64 value, UInt64 alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

// Used for the header only, which is big-endian whatever byte order the options select.
void AppendBigEndian32(std::vector<UInt8>& out, UInt32 value)
{
    out.push_back(static_cast<UInt8>(value >> 24));
    out.push_back(static_cast<UInt8>(value >> 16));
    out.push_back(static_cast<UInt8>(value >> 8));
    out.push_back(static_cast<UInt8>(value));
}

class MetadataAppender
{
public:
    MetadataAppender(std::vector<UInt8>& out, bool swap) : m_Out(out), m_Swap(swap) {}

    // The type argument fixes how many bytes are written, so calls name it explicitly where the
    // reader expects a certain width. The value is a copy, and swapping it leaves the caller's
    // variable alone.
    template <class T>
    void Write(T value)
    {
        if (m_Swap)
            SwapEndianBytes(value);
        const size_t at = m_Out.size();
        m_Out.resize(at + sizeof(T));
        std::memcpy(m_Out.data() + at, &value, sizeof(T));
    }
    // The terminator is the only end mark, so a text with a zero byte inside would be read back
    // cut short and shift the fields after it.
    void WriteString(const std::string& text)
    {
        m_Out.insert(m_Out.end(), text.begin(), text.end());
        m_Out.push_back(0);
    }

private:
    std::vector<UInt8>& m_Out;
    bool m_Swap;
};
} // namespace

SerializedFileWriter::SerializedFileWriter() = default;

SerializedFileWriter::SerializedFileWriter(const Options& options) : m_Options(options)
{
}

void SerializedFileWriter::AddObject(int pathID, int classID, const UInt8* data, size_t size, int typeID,
                                     bool destroyed)
{
    // Adding the same path ID again replaces the earlier object.
    PendingObject& object = m_Objects[pathID];
    object.classID = classID;
    // A typeID of -1 means "same as the class ID".
    object.typeID = typeID == -1 ? classID : typeID;
    object.destroyed = destroyed;
    // Copies the bytes, so the caller may free its buffer after the call.
    object.data.assign(data, data + size);
}

int SerializedFileWriter::AddExternalRef(const FileIdentifier& reference)
{
    m_Externals.push_back(reference);
    return static_cast<int>(m_Externals.size());
}

// The field order and version tests must match SerializedFile::ParseMetadata. objectStarts is
// matched to the objects by index alone, so it must have been filled by walking m_Objects in the
// same order.
void SerializedFileWriter::WriteMetadata(std::vector<UInt8>& out, const std::vector<UInt64>& objectStarts) const
{
    const UInt32 version = m_Options.formatVersion;
    // Versions below 7 have no field to announce long path IDs, so the option is ignored for them.
    const bool longPathIDs = version >= 7 && m_Options.longPathIDs;
    MetadataAppender metadata(out, m_Options.bigEndian);
    if (version >= 7)
        metadata.WriteString(m_Options.engineVersion);
    if (version >= 8)
        metadata.Write<SInt32>(m_Options.targetPlatform);
    metadata.Write<SInt32>(m_Options.typeTreeFlag);
    if (version >= 7)
        metadata.Write<SInt32>(longPathIDs ? 1 : 0);

    metadata.Write<SInt32>(static_cast<SInt32>(m_Objects.size()));
    size_t index = 0;
    // The reader refuses a table whose path IDs don't strictly ascend, so the order of this walk
    // matters.
    for (const auto& [pathID, object] : m_Objects)
    {
        if (longPathIDs)
            metadata.Write<SInt64>(pathID);
        else
            metadata.Write<SInt32>(pathID);
        metadata.Write<UInt32>(static_cast<UInt32>(objectStarts[index]));
        metadata.Write<UInt32>(static_cast<UInt32>(object.data.size()));
        metadata.Write<SInt32>(object.typeID);
        metadata.Write<SInt16>(static_cast<SInt16>(object.classID));
        metadata.Write<SInt16>(object.destroyed ? 1 : 0);
        ++index;
    }

    metadata.Write<SInt32>(static_cast<SInt32>(m_Externals.size()));
    for (const FileIdentifier& reference : m_Externals)
    {
        if (version >= 6)
            metadata.WriteString(std::string());
        if (version >= 5)
        {
            for (UInt32 word : reference.guid)
                metadata.Write<UInt32>(word);
            metadata.Write<SInt32>(reference.type);
        }
        metadata.WriteString(reference.pathName);
    }
    if (version >= 5)
        metadata.WriteString(std::string());
}

bool SerializedFileWriter::WriteToBuffer(dynamic_array<UInt8>& out) const
{
    const UInt32 version = m_Options.formatVersion;
    // The same versions that SerializedFile::ReadHeader refuses.
    if (version == 1 || version > SerializedFile::kCurrentFormatVersion)
    {
        ErrorString(FormatString("Serialized file version %u can't be written", version));
        return false;
    }

    // Positions of the objects' data as the table stores them: counted from the
    // data offset, which is 0 for the old layout.
    std::vector<UInt64> starts;
    starts.reserve(m_Objects.size());
    UInt64 dataLength = 0;
    for (const auto& entry : m_Objects)
    {
        // Each object starts at a multiple of 8. Objects of 5 and 8 bytes get the starts 0 and 8
        // and a dataLength of 16; in the old layout the starts become 32 and 40.
        dataLength = AlignUp(dataLength, 8);
        starts.push_back(dataLength);
        dataLength += entry.second.data.size();
    }

    const bool currentLayout = version >= 9;
    const UInt64 dataBase = currentLayout ? 0 : kOldLayoutDataStart;
    for (UInt64& start : starts)
        start += dataBase;
    std::vector<UInt8> metadata;
    WriteMetadata(metadata, starts);

    UInt64 metadataSize = 0;
    UInt64 dataOffset = 0;
    UInt64 fileSize = 0;
    if (currentLayout)
    {
        metadataSize = metadata.size();
        // A metadata size of 100 gives 20 + 100 = 120, rounded up to 128. The starts count from
        // this offset, so the metadata could be built before it was known.
        dataOffset = AlignUp(SerializedFile::kHeaderSize + metadataSize, 16);
        fileSize = dataOffset + dataLength;
    }
    else
    {
        // The extra byte is the byte order byte in front of the metadata, which the reader counts
        // as part of it.
        metadataSize = metadata.size() + 1;
        fileSize = kOldLayoutDataStart + dataLength + metadataSize;
    }
    // WriteMetadata has already narrowed the starts and sizes to 32 bits. If the file is too large
    // for that, the metadata is dropped here and out is still untouched.
    if (fileSize > std::numeric_limits<UInt32>::max() || metadataSize >= std::numeric_limits<UInt32>::max())
    {
        ErrorString("The serialized file is too large to be written (4 GB at most)");
        return false;
    }

    std::vector<UInt8> header;
    AppendBigEndian32(header, static_cast<UInt32>(metadataSize));
    AppendBigEndian32(header, static_cast<UInt32>(fileSize));
    AppendBigEndian32(header, version);
    AppendBigEndian32(header, static_cast<UInt32>(dataOffset));
    // Byte 16 is where the reader looks from version 9 on; for older versions it uses the byte in
    // front of the metadata instead.
    header.push_back(m_Options.bigEndian ? 1 : 0);
    header.resize(SerializedFile::kHeaderSize, 0);

    out.clear();
    // Zero-filled, so the alignment gaps between objects have defined contents.
    out.resize_initialized(static_cast<size_t>(fileSize), 0);
    std::memcpy(out.data(), header.data(), header.size());
    // Old layout starts already include the 32 bytes in front of the data, so adding a base again
    // would misplace the objects.
    const UInt64 objectBase = currentLayout ? dataOffset : 0;
    size_t index = 0;
    for (const auto& entry : m_Objects)
    {
        const std::vector<UInt8>& data = entry.second.data;
        // An empty vector may return a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (!data.empty())
            std::memcpy(out.data() + objectBase + starts[index], data.data(), data.size());
        ++index;
    }
    if (currentLayout)
        std::memcpy(out.data() + SerializedFile::kHeaderSize, metadata.data(), metadata.size());
    else
    {
        const UInt64 metadataStart = fileSize - metadataSize;
        out[static_cast<size_t>(metadataStart)] = m_Options.bigEndian ? 1 : 0;
        if (!metadata.empty())
            std::memcpy(out.data() + metadataStart + 1, metadata.data(), metadata.size());
    }
    return true;
}

bool SerializedFileWriter::WriteToFile(const std::string& path) const
{
    dynamic_array<UInt8> bytes(kMemTempAlloc);
    // WriteToBuffer has already reported its reason, so nothing is added here.
    if (!WriteToBuffer(bytes))
        return false;
    if (!WriteBytesToFile(bytes.data(), bytes.size(), path))
    {
        ErrorString(FormatString("Couldn't write the serialized file '%s'", path.c_str()));
        return false;
    }
    return true;
}
