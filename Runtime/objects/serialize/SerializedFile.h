#pragma once
// The reader of one serialized file: a big-endian header, a metadata block
// that lists the file's objects and the other files they reference, and each
// object's fields as its class's binary transfer wrote them.
//
// Every size and position in the header and metadata is checked against the
// bytes the source really has before anything is allocated or read from it,
// so a corrupt, truncated or hostile file is refused as a whole with a report
// instead of producing objects from garbage. A file in the other byte order is
// read with every value swapped (its objects are read, not left unread).

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/serialize/ResourceImage.h"
#include "Runtime/objects/serialize/SerializeTypes.h"

#include <atomic>
#include <string>
#include <vector>

class CacheReaderBase;

/// One entry of a file's object table.
struct SerializedObjectInfo
{
    /// The object's number inside its file; the table is ordered by it.
    SInt32 pathID;
    /// Position of the object's data, counted from the start of the file.
    UInt64 start;
    UInt32 byteSize;
    SInt32 typeID;
    SInt16 classID;
    /// Nonzero: the object is not available.
    SInt16 isDestroyed;
};

/// A file another file references; its position in the list, from 1, is the
/// file ID the referencing file's data uses for it.
struct FileIdentifier
{
    std::string pathName;
    SInt32 type = 0;
    UInt32 guid[4] = {0, 0, 0, 0};
};

class SerializedFile
{
public:
    /// The newest layout, the one written by SerializedFileWriter.
    static constexpr UInt32 kCurrentFormatVersion = 9;
    static constexpr UInt32 kHeaderSize = 20;
    /// The only build target this player loads.
    static constexpr SInt32 kTargetPlatform = 9;
    /// Blocks a file's data is cached in, and the block size of archive memory.
    static constexpr size_t kFileBlockSize = 7168;
    static constexpr size_t kMemoryBlockSize = 102400;

    /// The version text files of this build carry and the version check expects.
    static const char* GetEngineVersionString();

    SerializedFile();
    ~SerializedFile();
    SerializedFile(const SerializedFile&) = delete;
    SerializedFile& operator=(const SerializedFile&) = delete;

    /// Reads a file on disk, the serialized file starting at baseOffset inside
    /// it. resourceImages (may be null) are not owned. False when the file is
    /// missing or refused (reported); the object is then unusable.
    bool InitializeFromFile(const std::string& path, ResourceImage* const resourceImages[kResourceImageGroupCount],
                            size_t blockSize, size_t cachedBlockCount, TransferInstructionFlags options,
                            size_t baseOffset);
    /// Reads a file held in archive memory blocks of kMemoryBlockSize bytes;
    /// the blocks belong to the archive and must outlive this object.
    bool InitializeFromMemory(const std::string& name, unsigned char** blocks, size_t length, size_t baseOffset,
                              TransferInstructionFlags options);

    /// An entry exists and is not destroyed.
    bool IsAvailable(int pathID) const;
    /// The entry's class ID; -1 without an entry.
    int GetClassID(int pathID) const;
    /// Path IDs of the live entries whose class can be produced, in table order.
    void GetAllFileIDs(std::vector<int>& out) const;
    /// Path ID of the last entry; 0 for an empty table.
    int GetHighestPathID() const;
    /// Marks the entry destroyed (adding a destroyed entry when there is none)
    /// and sets the dirty flag. True when an entry existed.
    bool DestroyObject(int pathID);
    const dynamic_array<SerializedObjectInfo>& GetObjectTable() const { return m_Objects; }

    /// Appends a copy; returns the new external count.
    int AddExternalRef(const FileIdentifier& reference);
    const std::vector<FileIdentifier>& GetExternalRefs() const { return m_Externals; }

    /// Produces (when object is null) and reads the object of pathID. A missing
    /// or destroyed entry leaves object as given. creationMode 1 marks a read on
    /// a loading thread: the object stays out of the instance-ID table. True
    /// when the object's fields were read.
    /// byteSize, when given, receives the object's size in the file (0 when it is not there).
    bool ReadObject(int pathID, int instanceID, ObjectCreationMode creationMode, bool persistent, Object*& object,
                    size_t* byteSize = nullptr);

    TransferInstructionFlags GetOptions() const { return m_Options; }
    bool IsBuiltinResourceFile() const { return (m_Options & kBuiltinResourceFile) != 0; }
    /// The data is in big-endian order, the other one.
    bool ShouldSwapEndian() const { return m_SwapEndian; }
    bool IsDirty() const { return m_Dirty; }
    bool IsMemoryBacked() const { return m_MemoryBacked; }
    bool IsLoadedFromStream() const { return m_LoadedFromStream; }
    /// Set by the persistent manager for files registered from a stream or an archive.
    void SetLoadedFromStream(bool fromStream) { m_LoadedFromStream = fromStream; }
    /// -2 until the metadata gives one.
    int GetTargetPlatform() const { return m_TargetPlatform; }
    UInt32 GetFormatVersion() const { return m_FormatVersion; }
    /// The path of the source, for messages.
    std::string GetPathName() const;

private:
    bool ReadHeader();
    bool ReadMetadata(UInt32 version, UInt64 dataOffset, const UInt8* bytes, size_t size, UInt64 fileSize);
    bool ReadMetadataSwapped(UInt32 version, UInt64 dataOffset, const UInt8* bytes, size_t size, UInt64 fileSize);
    template <bool kSwap>
    bool ParseMetadata(UInt32 version, UInt64 dataOffset, const UInt8* bytes, size_t size, UInt64 fileSize);
    const SerializedObjectInfo* FindObject(int pathID) const;

    size_t m_BaseOffset = 0;
    dynamic_array<SerializedObjectInfo> m_Objects;
    std::vector<FileIdentifier> m_Externals;
    CacheReaderBase* m_Source = nullptr;
    std::string m_MemoryName;
    ResourceImage* m_ResourceImages[kResourceImageGroupCount] = {};
    TransferInstructionFlags m_Options = kLoadFromSerializedFile;
    int m_TargetPlatform = -2;
    UInt32 m_FormatVersion = 0;
    bool m_SwapEndian = false;
    bool m_Dirty = false;
    bool m_MemoryBacked = false;
    bool m_LoadedFromStream = false;
    /// Where FindObject looks first (only a hint: any thread may move it).
    mutable std::atomic<size_t> m_NextFindHint{0};
};
