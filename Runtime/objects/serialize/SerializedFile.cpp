/*
 * Opens one serialized file from disk or from memory blocks, checks it, and then creates and fills
 * single objects from it on request. Both Initialize calls set up the byte source, options and
 * base offset, then run ReadHeader, which finds the metadata and has ParseMetadata build the
 * object and external tables. Everything later depends on the object table staying sorted by path
 * ID: FindObject searches it, and ReadObject turns the entry it finds into a byte range for the
 * binary transfer. Header fields are big-endian in every file, while metadata and object data
 * follow the file's own byte order flag.
 */
#include "Runtime/objects/serialize/SerializedFile.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/serialize/BinaryReadTransfer.h"
#include "Runtime/objects/serialize/FileCacherRead.h"
#include "Runtime/objects/serialize/MemoryCacherReadBlocks.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

// The swap flags below really say that the data is big-endian. That equals "must be swapped" only
// on a little-endian host, so another host would need the flag's meaning turned round.
static_assert(std::endian::native == std::endian::little, "the player's own byte order is little-endian");

namespace
{
// Only selects the wording of the size mismatch report in ReadObject; objects of this class are
// read like any other.
constexpr int kMonoBehaviourClassID = 114;
// Hide flags of every object of a built-in resource file: all four bits.
constexpr int kBuiltinResourceHideFlags = 0xF;

// Builds the value from single bytes with shifts, so it needs no alignment and doesn't depend on
// the host's byte order. The bytes 00 00 01 02 give 258.
UInt32 ReadBigEndian32(const UInt8* bytes)
{
    return (UInt32(bytes[0]) << 24) | (UInt32(bytes[1]) << 16) | (UInt32(bytes[2]) << 8) | UInt32(bytes[3]);
}

// A cursor over the metadata bytes. Running out of bytes is remembered and
// makes the parse fail; strings end at their terminator or the end.
template <bool kSwap>
class MetadataReader
{
public:
    // Borrows the bytes without copying them, so the buffer must outlive the reader. m_Position
    // never passes m_Size, which keeps the subtractions below from wrapping.
    MetadataReader(const UInt8* bytes, size_t size) : m_Bytes(bytes), m_Size(size) {}

    template <class T>
    bool Read(T& value)
    {
        // Compares with what is left instead of adding to the position, so the test can't
        // overflow.
        if (sizeof(T) > m_Size - m_Position)
        {
            // The flag is never reset and the value becomes zero, so a caller may do several reads
            // in a row and ask Failed() once before using the results. The position stays where it
            // was.
            m_Failed = true;
            value = T();
            return false;
        }
        // Copied, not cast, because a field may start at any byte position.
        std::memcpy(&value, m_Bytes + m_Position, sizeof(T));
        m_Position += sizeof(T);
        if constexpr (kSwap)
            SwapEndianBytes(value);
        return true;
    }

    // Never sets the failure flag: with no bytes left the result is simply empty. From the bytes
    // 'a' 'b' 0 'c' the first call gives "ab" and moves to position 3, the second gives "c" and
    // stops at the end.
    std::string ReadString()
    {
        if (m_Position >= m_Size)
            return std::string();
        const UInt8* begin = m_Bytes + m_Position;
        const UInt8* end = static_cast<const UInt8*>(std::memchr(begin, 0, m_Size - m_Position));
        const size_t length = end != nullptr ? static_cast<size_t>(end - begin) : m_Size - m_Position;
        std::string text(reinterpret_cast<const char*>(begin), length);
        // Steps over the terminator only if there was one; otherwise the position would pass the
        // end and Remaining() would wrap to a huge number.
        m_Position += length + (end != nullptr ? 1 : 0);
        return text;
    }

    size_t Remaining() const { return m_Size - m_Position; }
    bool Failed() const { return m_Failed; }

private:
    const UInt8* m_Bytes;
    size_t m_Size;
    size_t m_Position = 0;
    bool m_Failed = false;
};

// Type and class IDs 1012 were renumbered to 1011.
template <class T>
T RenumberedID(T id)
{
    return id == 1012 ? static_cast<T>(1011) : id;
}

// With a line feed in the string only the text after the first one counts, and it must be exactly
// "1": "abc\n1" passes and "abc\n12" doesn't. Without a line feed the whole string must equal the
// engine version.
bool PassesVersionCheck(const std::string& version)
{
    const size_t lineFeed = version.find('\n');
    if (lineFeed != std::string::npos)
        return version.compare(lineFeed + 1, std::string::npos, "1") == 0;
    return version == SerializedFile::GetEngineVersionString();
}
} // namespace

const char* SerializedFile::GetEngineVersionString()
{
    return "1.0.0f1";
}

SerializedFile::SerializedFile() : m_Objects(kMemSerialization)
{
}

SerializedFile::~SerializedFile()
{
    // The source is created by the Initialize calls and owned here. The resource images are only
    // borrowed and are left alone.
    VELTO_DELETE(m_Source, kMemFile);
}

std::string SerializedFile::GetPathName() const
{
    // Archive memory has no path of its own: messages name the registered file.
    if (m_MemoryBacked)
        return m_MemoryName;
    return m_Source != nullptr ? m_Source->GetPathName() : std::string();
}

bool SerializedFile::InitializeFromFile(const std::string& path,
                                        ResourceImage* const resourceImages[kResourceImageGroupCount],
                                        size_t blockSize, size_t cachedBlockCount, TransferInstructionFlags options,
                                        size_t baseOffset)
{
    // Source, options and base offset must all be set before ReadHeader: it reads through the
    // source at that offset, and the metadata parse asks the options whether this is a built-in
    // resource file.
    m_Source = VELTO_NEW(FileCacherRead, kMemFile)(path, blockSize, cachedBlockCount);
    for (int i = 0; i < kResourceImageGroupCount; ++i)
        m_ResourceImages[i] = resourceImages != nullptr ? resourceImages[i] : nullptr;
    m_Options = options | kLoadFromSerializedFile;
    m_BaseOffset = baseOffset;
    return ReadHeader();
}

bool SerializedFile::InitializeFromMemory(const std::string& name, unsigned char** blocks, size_t length,
                                          size_t baseOffset, TransferInstructionFlags options)
{
    // Set before the header is read, so that a refusal already reports the registered name through
    // GetPathName.
    m_MemoryBacked = true;
    m_MemoryName = name;
    m_Source = VELTO_NEW(MemoryCacherReadBlocks, kMemFile)(blocks, length, kMemoryBlockSize);
    m_Options = options | kLoadFromSerializedFile;
    m_BaseOffset = baseOffset;
    return ReadHeader();
}

// Finds the metadata in either of two layouts, reads it into a temporary buffer and parses it in
// the file's byte order. From version 9 on the metadata follows the header; before that it sits at
// the end of the file, behind one byte order byte.
bool SerializedFile::ReadHeader()
{
    if (m_Source == nullptr)
        return false;
    const size_t length = m_Source->GetFileLength();
    auto refuse = [this]() {
        ErrorString(FormatString("Failed to read file '%s' because it is corrupted.", GetPathName().c_str()));
        return false;
    };
    // The length is tested first because the subtraction would wrap for a source shorter than a
    // header.
    if (length < kHeaderSize || m_BaseOffset > length - kHeaderSize)
        return refuse();

    UInt8 header[kHeaderSize];
    CacheReaderBase::ReadRange(*m_Source, header, m_BaseOffset, kHeaderSize);
    const UInt32 metadataSize = ReadBigEndian32(header);
    // Held in 64 bits, like the other sizes, so that the sums below can't wrap at 4 GB and slip
    // past a check.
    const UInt64 fileSize = ReadBigEndian32(header + 4);
    const UInt32 version = ReadBigEndian32(header + 8);
    UInt64 dataOffset = ReadBigEndian32(header + 12);
    if (metadataSize == 0xFFFFFFFFu || version == 1 || version > kCurrentFormatVersion)
        return refuse();
    // The file may lie inside a larger source, so its end is measured from the base offset. Later
    // checks can then compare with fileSize alone.
    if (m_BaseOffset + fileSize > length)
        return refuse();

    UInt8 endianess = 0;
    UInt64 metadataStart = 0;
    UInt64 metadataLength = 0;
    if (version >= 9)
    {
        if (dataOffset > fileSize || kHeaderSize + UInt64(metadataSize) > fileSize)
            return refuse();
        endianess = header[16];
        metadataStart = kHeaderSize;
        metadataLength = metadataSize;
    }
    else
    {
        // The size includes the byte order byte. A size of zero would make metadataLength wrap
        // below.
        if (metadataSize == 0 || metadataSize > fileSize)
            return refuse();
        // With a fileSize of 1000 and a metadataSize of 100, the byte order byte is at 900 and the
        // metadata takes the 99 bytes from 901 on.
        const UInt64 endianessPosition = fileSize - metadataSize;
        CacheReaderBase::ReadRange(*m_Source, &endianess, m_BaseOffset + endianessPosition, 1);
        metadataStart = endianessPosition + 1;
        metadataLength = metadataSize - 1;
        // In this layout the table's positions already count from the start of the file, so
        // nothing is to be added to them.
        dataOffset = 0;
    }
    if (endianess > 1)
        return refuse();

    // Stored before parsing, so after a refusal the object may hold values of the refused file;
    // the return value decides whether it can be used.
    m_FormatVersion = version;
    m_SwapEndian = endianess != 0;
    // Bounded by the file size, which the source was checked to hold.
    dynamic_array<UInt8> metadata(static_cast<size_t>(metadataLength), kMemTempAlloc);
    CacheReaderBase::ReadRange(*m_Source, metadata.data(), m_BaseOffset + metadataStart, metadata.size());
    const bool parsed = m_SwapEndian
                            ? ReadMetadataSwapped(version, dataOffset, metadata.data(), metadata.size(), fileSize)
                            : ReadMetadata(version, dataOffset, metadata.data(), metadata.size(), fileSize);
    if (!parsed)
        return refuse();
    return true;
}

bool SerializedFile::ReadMetadata(UInt32 version, UInt64 dataOffset, const UInt8* bytes, size_t size,
                                  UInt64 fileSize)
{
    return ParseMetadata<false>(version, dataOffset, bytes, size, fileSize);
}

bool SerializedFile::ReadMetadataSwapped(UInt32 version, UInt64 dataOffset, const UInt8* bytes, size_t size,
                                         UInt64 fileSize)
{
    return ParseMetadata<true>(version, dataOffset, bytes, size, fileSize);
}

// Reads the fields strictly in the order SerializedFileWriter::WriteMetadata writes them. Each
// version test here has a twin there, and a change to one alone shifts all fields that follow. On
// false the tables may be partly filled.
template <bool kSwap>
bool SerializedFile::ParseMetadata(UInt32 version, UInt64 dataOffset, const UInt8* bytes, size_t size,
                                   UInt64 fileSize)
{
    MetadataReader<kSwap> reader(bytes, size);

    std::string versionString;
    if (version >= 7)
        versionString = reader.ReadString();

    if (version >= 8)
    {
        SInt32 platform = 0;
        if (!reader.Read(platform))
            return false;
        // Kept before the test, so GetTargetPlatform names the file's platform even when the file
        // is refused for it.
        m_TargetPlatform = platform;
        if (platform != kTargetPlatform)
        {
            ErrorString(FormatString(
                "The file can not be loaded because it was created for another build target that is not "
                "compatible with this platform.\nPlease make sure to build asset bundles using the build target "
                "platform that it is used by.\nFile's Build target is: %d\n",
                platform));
            return false;
        }
    }

    SInt32 typeTreeFlag = 0;
    if (!reader.Read(typeTreeFlag))
        return false;
    // Only reported: parsing goes on as if the flag were zero, except that the engine version
    // check further down is left out.
    if (typeTreeFlag != 0)
        ErrorString("Serialized file contains typetrees but the target can't use them. Will ignore typetrees.");

    SInt32 longPathIDs = 0;
    if (version >= 7 && !reader.Read(longPathIDs))
        return false;

    SInt32 objectCount = 0;
    if (!reader.Read(objectCount) || objectCount < 0)
        return false;
    // One entry takes 24 bytes with long path IDs and 20 with short ones. With 100 bytes left, a
    // count above 4 or 5 is refused, so a corrupt count can't cause a huge reservation.
    const size_t entrySize = (longPathIDs != 0 ? 8 : 4) + 4 + 4 + 4 + 2 + 2;
    // The count must fit the bytes that are left before anything is reserved for it.
    if (static_cast<size_t>(objectCount) > reader.Remaining() / entrySize)
        return false;
    m_Objects.clear();
    m_Objects.reserve(static_cast<size_t>(objectCount));
    for (SInt32 i = 0; i < objectCount; ++i)
    {
        SInt64 pathID = 0;
        if (longPathIDs != 0)
        {
            UInt64 wide = 0;
            reader.Read(wide);
            // Only 32 bits are kept: a path ID that needs more would alias another.
            if ((wide >> 31) != 0)
                return false;
            pathID = static_cast<SInt64>(wide);
        }
        else
        {
            SInt32 narrow = 0;
            reader.Read(narrow);
            pathID = narrow;
        }
        SInt32 byteStart = 0;
        SInt32 byteSize = 0;
        SerializedObjectInfo info;
        reader.Read(byteStart);
        reader.Read(byteSize);
        reader.Read(info.typeID);
        reader.Read(info.classID);
        reader.Read(info.isDestroyed);
        // One test covers all reads of this entry, since failed reads gave zeros. It must come
        // before the values are used.
        if (reader.Failed())
            return false;
        // The stored position is relative to the data offset. With a dataOffset of 4096, a
        // byteStart of 16 and a byteSize of 100, the object starts at 4112 and the file must have
        // at least 4212 bytes.
        const UInt64 start = dataOffset + static_cast<UInt64>(static_cast<UInt32>(byteStart));
        if (byteStart < 0 || byteSize < 0 || start + static_cast<UInt64>(byteSize) > fileSize)
            return false;
        // Lookups are binary searches, and negative path IDs would wrap the
        // instance IDs derived from them.
        if (pathID < 0 || (!m_Objects.empty() && pathID <= m_Objects.back().pathID))
            return false;
        // The cast loses nothing, as only 0 to 2147483647 gets here. The strict comparison above
        // has refused duplicates as well as unsorted entries.
        info.pathID = static_cast<SInt32>(pathID);
        info.start = start;
        info.byteSize = static_cast<UInt32>(byteSize);
        info.typeID = RenumberedID(info.typeID);
        info.classID = RenumberedID(info.classID);
        m_Objects.push_back(info);
    }

    // The version matters only where objects will be read. An empty table, a built-in resource
    // file or a file with the type tree flag set passes without it.
    if (!m_Objects.empty() && typeTreeFlag == 0 && !IsBuiltinResourceFile() && !PassesVersionCheck(versionString))
    {
        ErrorString(std::string("Invalid serialized file version. File: \"") + GetPathName() +
                    "\". Expected version: " + GetEngineVersionString() + ". Actual version: " + versionString + ".");
        return false;
    }

    SInt32 externalCount = 0;
    if (!reader.Read(externalCount))
        return false;
    if (externalCount > 0)
    {
        // The smallest entry a version can have: one terminator for each string, plus 20 bytes for
        // four guid words and the type. That is 22 bytes in version 9, so 44 remaining bytes allow
        // a count of 2 at most.
        const size_t minimumEntry = (version >= 6 ? 1 : 0) + (version >= 5 ? 20 : 0) + 1;
        if (static_cast<size_t>(externalCount) > reader.Remaining() / minimumEntry)
            return false;
        m_Externals.clear();
        m_Externals.reserve(static_cast<size_t>(externalCount));
        for (SInt32 i = 0; i < externalCount; ++i)
        {
            FileIdentifier reference;
            // Read only to step over it; the value isn't kept.
            if (version >= 6)
                reader.ReadString();
            if (version >= 5)
            {
                for (UInt32& word : reference.guid)
                    reader.Read(word);
                reader.Read(reference.type);
            }
            reference.pathName = reader.ReadString();
            if (reader.Failed())
                return false;
            m_Externals.push_back(std::move(reference));
        }
    }

    if (version >= 5)
        reader.ReadString();
    return !reader.Failed();
}

// Returns a pointer into m_Objects, or null. DestroyObject may insert into that table, so the
// pointer must not be kept across such a call.
const SerializedObjectInfo* SerializedFile::FindObject(int pathID) const
{
    // Loads walk the table in order: the entry after the last one found is
    // tried before the search.
    const size_t count = m_Objects.size();
    // Relaxed order is enough because the hint guards no other data: whatever index is loaded is
    // checked against the table size and the path ID. With the IDs 1, 2 and 5, finding 2 sets the
    // hint to index 2, where 5 is found without a search.
    const size_t next = m_NextFindHint.load(std::memory_order_relaxed);
    if (next < count && m_Objects[next].pathID == pathID)
    {
        m_NextFindHint.store(next + 1, std::memory_order_relaxed);
        return &m_Objects[next];
    }
    const SerializedObjectInfo* begin = m_Objects.begin();
    const SerializedObjectInfo* end = m_Objects.end();
    const SerializedObjectInfo* found = std::lower_bound(
        begin, end, pathID, [](const SerializedObjectInfo& info, int id) { return info.pathID < id; });
    if (found == end || found->pathID != pathID)
        return nullptr;
    m_NextFindHint.store(static_cast<size_t>(found - begin) + 1, std::memory_order_relaxed);
    return found;
}

bool SerializedFile::IsAvailable(int pathID) const
{
    const SerializedObjectInfo* info = FindObject(pathID);
    return info != nullptr && info->isDestroyed == 0;
}

// Destroyed entries answer too. One that DestroyObject had to add gives 0, the class ID it was
// created with.
int SerializedFile::GetClassID(int pathID) const
{
    const SerializedObjectInfo* info = FindObject(pathID);
    return info != nullptr ? info->classID : -1;
}

void SerializedFile::GetAllFileIDs(std::vector<int>& out) const
{
    for (const SerializedObjectInfo& info : m_Objects)
    {
        if (info.isDestroyed != 0)
            continue;
        // Only what can be produced: an abstract class's factory makes nothing.
        const ClassTypeInfo* type = Object::FindClassTypeInfo(info.classID);
        if (type != nullptr && type->factory != nullptr && !type->isAbstract)
            out.push_back(info.pathID);
    }
}

// Relies on the sort order, and counts destroyed entries as well.
int SerializedFile::GetHighestPathID() const
{
    return m_Objects.empty() ? 0 : m_Objects.back().pathID;
}

bool SerializedFile::DestroyObject(int pathID)
{
    // Set even if the entry was already destroyed or didn't exist.
    m_Dirty = true;
    SerializedObjectInfo* found = std::lower_bound(
        m_Objects.begin(), m_Objects.end(), pathID,
        [](const SerializedObjectInfo& info, int id) { return info.pathID < id; });
    if (found != m_Objects.end() && found->pathID == pathID)
    {
        found->isDestroyed = 1;
        return true;
    }
    SerializedObjectInfo destroyed = {pathID, 0, 0, 0, 0, 1};
    // lower_bound gave the first entry with a larger ID, so inserting there keeps the table sorted
    // for the binary searches.
    m_Objects.insert(found, destroyed);
    return false;
}

int SerializedFile::AddExternalRef(const FileIdentifier& reference)
{
    m_Externals.push_back(reference);
    return static_cast<int>(m_Externals.size());
}

bool SerializedFile::ReadObject(int pathID, int instanceID, ObjectCreationMode creationMode, bool persistent,
                                Object*& object, size_t* byteSize)
{
    const SerializedObjectInfo* info = FindObject(pathID);
    // Filled in before the checks below, so a destroyed entry still reports the size in its table
    // entry although the call returns false.
    if (byteSize != nullptr)
        *byteSize = info != nullptr ? info->byteSize : 0;
    if (info == nullptr || info->isDestroyed != 0)
        return false;

    if (object == nullptr)
    {
        object = Object::CreateByClassID(info->classID, instanceID, kMemBaseObject, creationMode);
        if (object == nullptr)
        {
            ErrorString("Could not produce class with ID " + std::to_string(info->classID));
            return false;
        }
    }
    else if (object->GetClassID() != info->classID)
    {
        // Another class's fields would be read into it.
        ErrorStringObject(FormatString("Can't read the object from '%s': the file holds class %d, the object is "
                                       "of class %d",
                                       GetPathName().c_str(), info->classID, object->GetClassID()),
                          object->GetInstanceID());
        return false;
    }
    // Set before the transfer, so the object already carries the flag while its fields are read.
    object->SetPersistentFlag(persistent);

    TransferInstructionFlags flags = m_Options | kReadWriteFromSerializedFile;
    if (creationMode == kCreateObjectFromNonMainThread)
        flags |= kLoadingOnLoadingThread;
    if (m_SwapEndian)
        flags |= kSwapEndianess;
    BinaryReadTransfer transfer(flags);
    CachedReader& reader = transfer.GetCachedReader();
    // The table counts from the start of the serialized file, the reader from the start of the
    // source, hence the base offset.
    const size_t begin = m_BaseOffset + static_cast<size_t>(info->start);
    reader.InitRead(*m_Source, begin, info->byteSize);
    reader.SetAlignmentBase(m_BaseOffset);
    reader.SetResourceImages(m_ResourceImages);
    object->VirtualTransferRead(transfer);
    // End() has to be called after the transfer: its distance from the start shows how many bytes
    // the class took, which must equal the size in the table.
    const size_t consumed = reader.End() - begin;

    // A mismatch is reported, but the object is kept and the call still returns true, so callers
    // can't detect it from the result.
    if (consumed != info->byteSize)
    {
        if (info->classID == kMonoBehaviourClassID)
            ErrorStringObject(
                FormatString("A script behaviour has a different serialization layout when loading. (Read %d bytes "
                             "but expected %d bytes)\nDid you #ifdef VELTO_EDITOR a section of your serialized "
                             "properties in any of your scripts?",
                             static_cast<int>(consumed), static_cast<int>(info->byteSize)),
                object->GetInstanceID());
        else
            ErrorStringObject(
                FormatString("Mismatched serialization in the builtin class '%s'. (Read %d bytes but expected %d "
                             "bytes)",
                             Object::GetClassNameByID(info->classID).c_str(), static_cast<int>(consumed),
                             static_cast<int>(info->byteSize)),
                object->GetInstanceID());
    }

    if (IsBuiltinResourceFile())
        object->Object::SetHideFlags(kBuiltinResourceHideFlags);
    return true;
}
