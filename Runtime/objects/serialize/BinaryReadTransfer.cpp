/*
 * Reads counts, strings, object references and blobs from the cached stream, and can take array
 * data from a resource image or map it from the file instead. EnableResourceImage switches the
 * mode on for one item: the next array, string or streamed-info read consumes a pair of words and
 * switches it off again. The mapping functions leave the cursor where it was when they fail, so
 * the caller can fall back to an ordinary read.
 */
#include "Runtime/objects/serialize/BinaryReadTransfer.h"

#include "Runtime/core/utilities/MappedFile.h"

#include "Runtime/objects/model/PPtr.h"

#include <unistd.h>

SInt32 BinaryReadTransfer::ReadCount(size_t minimumSize)
{
    // Kept so that the bounds check below can name the place where the elements start, 4 bytes on.
    const size_t position = m_Cache.GetPosition();
    SInt32 count = 0;
    TransferBasicData(count);
    if (count == 0)
        return 0;
    // A negative count is a huge one: corrupt either way.
    const size_t needed = static_cast<size_t>(static_cast<UInt32>(count)) * minimumSize;
    // With a minimum size of 4, a count of 10 needs 40 bytes and is refused when 39 are left. A
    // count of -1 turns into 4294967295 elements.
    if (count < 0 || needed > m_Cache.GetBytesLeft())
    {
        m_Cache.CheckBounds(position + 4, needed);
        return 0;
    }
    return count;
}

void BinaryReadTransfer::TransferString(std::string& data)
{
    if (m_ResourceImageMode)
    {
        SInt32 count = 0;
        // An element size of 0 consumes the count and offset without fetching bytes, so the string
        // ends up empty.
        ReadResourceImageRange(0, count);
        data.clear();
        return;
    }
    const size_t count = static_cast<size_t>(ReadCount(1));
    // A string that lies wholly in the current block is copied straight from it; a longer one is
    // sized first and read across blocks.
    if (count <= m_Cache.GetBytesInBlock())
        data.assign(reinterpret_cast<const char*>(m_Cache.TakeInBlock(count)), count);
    else
    {
        data.resize(count);
        ReadDirect(data.data(), count);
    }
}

void BinaryReadTransfer::TransferPPtr(int& instanceID, const char*)
{
    SInt32 fileID = 0;
    SInt32 pathID = 0;
    TransferBasicData(fileID);
    TransferBasicData(pathID);
    // Both words are consumed in either case, so the next field starts at the same place.
    if (NeedsInstanceIDRemapping())
        instanceID = FileAndLocalIDToInstanceID(fileID, pathID);
    else
        instanceID = fileID;
}

void BinaryReadTransfer::TransferTypeless(unsigned* byteSize, const char*, TransferMetaFlags)
{
    *byteSize = static_cast<unsigned>(ReadCount(1));
}

void BinaryReadTransfer::TransferTypelessData(unsigned byteSize, void* copyData, TransferMetaFlags)
{
    if (byteSize == 0)
        return;
    if (copyData != nullptr)
        ReadDirect(copyData, byteSize);
    else
        m_Cache.Skip(byteSize);
    Align();
}

void BinaryReadTransfer::EnableResourceImage(ResourceImageGroup group)
{
    m_ResourceImageMode = true;
    m_Cache.SetActiveResourceImage(group);
}

const unsigned char* BinaryReadTransfer::ReadResourceImageRange(size_t elementSize, SInt32& count)
{
    SInt32 offset = 0;
    TransferBasicData(count);
    TransferBasicData(offset);
    const unsigned char* bytes = nullptr;
    if (elementSize > 0 && count != 0)
    {
        bytes = m_Cache.GetResourceImageData(static_cast<UInt32>(offset),
                                             static_cast<size_t>(static_cast<UInt32>(count)) * elementSize);
    }
    // The mode ends even when no bytes were found; otherwise the next ordinary array would be read
    // as a count and offset.
    m_ResourceImageMode = false;
    m_Cache.ClearActiveResourceImage();
    return bytes;
}

bool BinaryReadTransfer::MapByteArrayInPlace(MappedFile& into, size_t minimumBytes)
{
    into.Close();
    if (m_Cache.GetBytesLeft() < sizeof(SInt32))
        return false;
    const size_t start = m_Cache.GetPosition();
    SInt32 count = 0;
    TransferBasicData(count);
    // An array too small to be worth a mapping, or one the object cannot hold, reads as usual.
    if (count < 0 || static_cast<size_t>(count) < std::max<size_t>(minimumBytes, 1) ||
        !MapBytesInPlace(static_cast<size_t>(count), 0, false, into))
    {
        // The count is given back to the stream, because the ordinary array read starts by reading
        // it again.
        m_Cache.SetPosition(start);
        return false;
    }
    return true;
}

bool BinaryReadTransfer::MapBytesInPlace(size_t count, size_t slack, bool writable, MappedFile& into)
{
    into.Close();
    const CacheReaderBase* source = m_Cache.GetCacher();
    if (source == nullptr || source->GetFilePath() == nullptr || m_Cache.GetActiveResourceImage() != nullptr ||
        count > m_Cache.GetBytesLeft())
        return false;
    const size_t at = m_Cache.GetPosition();
    // The slack may lie in the rest of the last page (past the file's end it reads as zeros), else in the file.
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t end = at + count;
    size_t mapped = count;
    // With 4096-byte pages and end at 10000, 2288 bytes of the last page remain: a slack of 16
    // needs no longer mapping, one of 3000 does. When end falls exactly on a page boundary the
    // outer modulo gives 0, so any slack must come from the file.
    if (slack > (page - end % page) % page)
    {
        if (slack > source->GetFileLength() - end)
            return false;
        mapped += slack;
    }
    std::string error;
    if (!into.OpenRange(*source->GetFilePath(), at, mapped, error, writable))
        return false;
    m_Cache.SetPosition(at + count);
    return true;
}

bool BinaryReadTransfer::ReadStreamedResourceInfo(StreamedResourceInfo& info)
{
    if (m_Cache.GetActiveResourceImage() == nullptr)
        return false;
    SInt32 size = 0;
    SInt32 offset = 0;
    TransferBasicData(size);
    TransferBasicData(offset);
    m_Cache.GetStreamedResourceInfo(static_cast<UInt32>(offset), static_cast<UInt32>(size), info);
    m_ResourceImageMode = false;
    m_Cache.ClearActiveResourceImage();
    return true;
}
