#pragma once
// The readers of a web stream's data area. A VeltoWebStream's worker hands a
// reader the data area piece by piece; the reader decodes it when it is
// LZMA-coded and keeps the decoded data in memory blocks, or writes the files
// of the directory into a temporary folder of the download cache and moves
// that folder into place at the end.
//
// Only the stream's worker drives a reader. Other threads read the entries
// under the entry lock and the sizes (published after the bytes below them).

#include "Runtime/core/threads/Mutex.h"
#include "Runtime/core/utilities/BaseTypes.h"

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

class DiskCacheFileWriter;
class FileStreamBlocks;

/// One file of the directory: [start, end) of the decoded data.
struct FileStreamEntry
{
    std::string name;
    UInt32 end;
    /// The reader's block table (102400-byte blocks); null for disk-cache readers.
    UInt8** blocks;
    UInt32 start;
};

enum FileStreamKind
{
    kFileStreamCompressedMemory = 0,
    kFileStreamCompressedDiskCache = 1,
    kFileStreamUncompressedMemory = 2,
    kFileStreamUncompressedDiskCache = 3,
};

/// The slice the decoders produce at a time.
constexpr size_t kFileStreamDecodeSliceSize = 262144;

class FileStream
{
public:
    explicit FileStream(UInt32 expectedCRC) : m_ExpectedCRC(expectedCRC) {}
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    /// Called for each directory entry while the directory is read (entry lock held).
    virtual void AddEntry(const std::string& name, UInt32 start, UInt32 end) = 0;
    virtual ~FileStream() = default;
    /// All data has been given: completes the reader (directory, CRC or the
    /// cache folder). Failures land in the error text.
    virtual void Finish() = 0;
    /// The next bytes of the data area. Ignored once the error text is set.
    virtual void Process(const UInt8* bytes, size_t length) = 0;
    virtual int GetKind() const = 0;
    /// The decoded size the data must reach.
    virtual UInt32 GetTotalSize() const = 0;
    /// Decoded (or received) bytes so far; the length check compares it with the total.
    virtual UInt32 GetProcessedSize() const = 0;
    /// Decoded bytes that are in place and may be read; at most the processed size.
    virtual UInt32 GetAvailableSize() const { return GetProcessedSize(); }
    /// Ends the reader without publishing anything (stop, failure): frees the
    /// decoder; a disk-cache reader removes its temporary folder.
    virtual void Abandon() {}
    /// Memory readers: rebuilds the entries from the directory in the data
    /// so far, listing the complete files. False while the directory is not
    /// all there; the error text is left alone.
    virtual bool RefreshEntries() { return false; }

    bool IsMemoryBacked() const
    {
        return GetKind() == kFileStreamCompressedMemory || GetKind() == kFileStreamUncompressedMemory;
    }

    /// Guards the entries; hold it while reading them.
    Mutex& GetEntryLock() { return m_EntryLock; }
    const std::vector<FileStreamEntry>& GetEntries() const { return m_Entries; }
    /// Empties the entries for good: a failed stream offers no files.
    void DropEntries();

    bool HasError() const { return m_HasError.load(std::memory_order_acquire); }
    /// The first error that stopped the reader; empty while healthy.
    std::string GetError() const;
    /// The container itself was refused (not only its caching): replaying it
    /// into a memory reader must not be tried.
    bool IsContainerRefused() const { return m_ContainerRefused.load(std::memory_order_acquire); }
    UInt32 GetExpectedCRC() const { return m_ExpectedCRC; }

protected:
    /// Keeps the first error only. refuseContainer: the container itself is
    /// at fault (see IsContainerRefused).
    void SetError(const std::string& text, bool refuseContainer = false);

    /// Rebuilds the entries from the directory in [begin, end), calling
    /// AddEntry for each file. False when it is cut off or a file lies outside
    /// the total size; the entries are then empty.
    bool ReadDirectory(const UInt8* begin, const UInt8* end);

    // The shared work of the memory readers.
    void AddEntryIfComplete(const std::string& name, UInt32 start, UInt32 end, const FileStreamBlocks& blocks);
    bool RefreshEntriesFromBlocks(const FileStreamBlocks& blocks);
    /// The directory from the first block, then the CRC check.
    void FinishFromBlocks(const FileStreamBlocks& blocks);

    // The shared work of the disk-cache readers.
    /// Lists the file without blocks.
    void AddEntryWithoutBlocks(const std::string& name, UInt32 start, UInt32 end)
    {
        m_Entries.push_back(FileStreamEntry{name, end, nullptr, start});
    }
    /// Writes the piece of the data area at position through the writer; the
    /// first piece holds the directory, which prepares the writer.
    void StoreInDiskCache(DiskCacheFileWriter& writer, UInt32 position, const UInt8* bytes, size_t length);
    /// Moves the writer's folder into place unless the reader failed.
    void PublishDiskCache(DiskCacheFileWriter& writer);

    std::vector<FileStreamEntry> m_Entries;

private:
    bool CheckCrc(const FileStreamBlocks& blocks);

    Mutex m_EntryLock;
    bool m_EntriesDropped = false;  // under the entry lock
    mutable Mutex m_ErrorLock;
    std::string m_Error;            // under the error lock
    std::atomic<bool> m_HasError{false};
    std::atomic<bool> m_ContainerRefused{false};
    UInt32 m_ExpectedCRC;
};
