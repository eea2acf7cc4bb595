#include "Runtime/objects/streaming/FileStream.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/serialize/SerializedFile.h"
#include "Runtime/objects/streaming/Crc32.h"
#include "Runtime/objects/streaming/DiskCacheFileWriter.h"
#include "Runtime/objects/streaming/FileStreamBlocks.h"
#include "Runtime/objects/streaming/WebStreamDirectory.h"

#include <algorithm>

static_assert(FileStreamBlocks::kBlockSize == SerializedFile::kMemoryBlockSize,
              "bundle files are read straight from the decoded blocks");

static const char* const kDirectoryUnreadable = "Invalid Velto Web File (Can't read Directory).";

void FileStream::DropEntries()
{
    Mutex::AutoLock lock(m_EntryLock);
    m_EntriesDropped = true;
    m_Entries.clear();
}

std::string FileStream::GetError() const
{
    Mutex::AutoLock lock(m_ErrorLock);
    return m_Error;
}

void FileStream::SetError(const std::string& text, bool refuseContainer)
{
    Mutex::AutoLock lock(m_ErrorLock);
    if (m_HasError.load(std::memory_order_relaxed))
        return;
    m_Error = text.empty() ? std::string("Unknown web stream error.") : text;
    m_ContainerRefused.store(refuseContainer, std::memory_order_release);
    m_HasError.store(true, std::memory_order_release);
}

bool FileStream::ReadDirectory(const UInt8* begin, const UInt8* end)
{
    std::vector<WebStreamDirectoryEntry> directory;
    const bool complete = ReadWebStreamDirectory(begin, end, GetTotalSize(), directory);
    Mutex::AutoLock lock(m_EntryLock);
    m_Entries.clear();
    if (!complete || m_EntriesDropped)
        return false;
    for (const WebStreamDirectoryEntry& entry : directory)
        AddEntry(entry.name, entry.start, entry.end);
    return true;
}

void FileStream::AddEntryIfComplete(const std::string& name, UInt32 start, UInt32 end,
                                    const FileStreamBlocks& blocks)
{
    if (end <= GetAvailableSize())
        m_Entries.push_back(FileStreamEntry{name, end, blocks.GetBlocks(), start});
}

bool FileStream::RefreshEntriesFromBlocks(const FileStreamBlocks& blocks)
{
    if (HasError())
        return false;
    // The size first: the bytes below it (and the block table) are in place.
    const size_t available = std::min<size_t>(GetAvailableSize(), kWebStreamDirectoryLimit);
    if (available == 0)
        return false;
    const UInt8* first = blocks.GetFirstBlock();
    return ReadDirectory(first, first + available);
}

void FileStream::FinishFromBlocks(const FileStreamBlocks& blocks)
{
    if (HasError())
        return;
    if (!RefreshEntriesFromBlocks(blocks))
    {
        SetError(kDirectoryUnreadable);
        return;
    }
    if (!CheckCrc(blocks))
        DropEntries();
}

void FileStream::StoreInDiskCache(DiskCacheFileWriter& writer, UInt32 position, const UInt8* bytes, size_t length)
{
    if (!writer.IsPrepared())
    {
        if (!ReadDirectory(bytes, bytes + std::min(length, kWebStreamDirectoryLimit)))
        {
            SetError(kDirectoryUnreadable);
            return;
        }
        Mutex::AutoLock lock(m_EntryLock);
        if (!writer.Prepare(m_Entries, GetTotalSize()))
        {
            SetError(writer.GetError(), writer.IsNameRefused());
            return;
        }
    }
    if (!writer.Write(position, bytes, length))
        SetError(writer.GetError(), writer.IsNameRefused());
}

void FileStream::PublishDiskCache(DiskCacheFileWriter& writer)
{
    if (HasError())
        return;
    if (!writer.IsPrepared())
        SetError(kDirectoryUnreadable);
    else if (!writer.Publish())
        SetError(writer.GetError());
}

bool FileStream::CheckCrc(const FileStreamBlocks& blocks)
{
    if (m_ExpectedCRC == 0)
        return true;
    const UInt32 available = GetAvailableSize();
    const UInt8* first = blocks.GetFirstBlock();
    std::vector<WebStreamDirectoryEntry> directory;
    ReadWebStreamDirectory(first, first + std::min<size_t>(available, kWebStreamDirectoryLimit), GetTotalSize(),
                           directory);
    UInt32 crc = Crc32Begin();
    for (const WebStreamDirectoryEntry& entry : directory)
        crc = blocks.UpdateCrc(crc, entry.start, std::min(entry.end, available));
    crc = Crc32End(crc);
    if (crc == m_ExpectedCRC)
        return true;
    SetError(FormatString("CRC Mismatch. Provided %x, calculated %x from downloaded data. Will not load AssetBundle",
                          m_ExpectedCRC, crc));
    return false;
}
