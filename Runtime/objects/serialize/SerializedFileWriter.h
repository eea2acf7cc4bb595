#pragma once
// Lays out a serialized file from objects' bytes, as the data builder makes
// them with the binary write transfer: header, metadata (object table and
// external references) and the objects' data. The output depends only on what
// was added, never on addresses or timing, so writing the objects read back
// from a file gives the same bytes again.
//
// Layout written for the current version: 20-byte header, metadata right
// after it, data from the next multiple of 16, each object at a multiple of 8
// with zero padding between. Older versions (kept for the reader's tests and
// old tools) put the metadata, led by its endianness byte, at the end.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/serialize/SerializedFile.h"

#include <map>
#include <string>
#include <vector>

class SerializedFileWriter
{
public:
    struct Options
    {
        UInt32 formatVersion = SerializedFile::kCurrentFormatVersion;
        /// Metadata and data in big-endian order; the object bytes handed in
        /// must have been written swapped (kSwapEndianess).
        bool bigEndian = false;
        /// Path IDs take 8 bytes in the object table (versions 7 and later).
        bool longPathIDs = false;
        SInt32 targetPlatform = SerializedFile::kTargetPlatform;
        SInt32 typeTreeFlag = 0;
        std::string engineVersion = SerializedFile::GetEngineVersionString();
    };

    SerializedFileWriter();
    explicit SerializedFileWriter(const Options& options);

    /// Adds (or replaces) the object of pathID; typeID -1 writes the class ID.
    void AddObject(int pathID, int classID, const UInt8* data, size_t size, int typeID = -1,
                   bool destroyed = false);
    /// Appends a reference; returns the new external count (the file ID of it).
    int AddExternalRef(const FileIdentifier& reference);
    const std::vector<FileIdentifier>& GetExternalRefs() const { return m_Externals; }
    size_t GetObjectCount() const { return m_Objects.size(); }

    /// The file's bytes. False (reported) when it would not fit the 32-bit
    /// sizes of the format or the version cannot be written.
    bool WriteToBuffer(dynamic_array<UInt8>& out) const;
    /// WriteToBuffer, then the bytes to path (replacing it).
    bool WriteToFile(const std::string& path) const;

private:
    struct PendingObject
    {
        int classID;
        int typeID;
        bool destroyed;
        std::vector<UInt8> data;
    };

    void WriteMetadata(std::vector<UInt8>& out, const std::vector<UInt64>& objectStarts) const;

    Options m_Options;
    std::map<int, PendingObject> m_Objects;
    std::vector<FileIdentifier> m_Externals;
};
