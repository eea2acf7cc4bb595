#include "Runtime/objects/serialize/BinaryReadTransfer.h"

#include "Runtime/core/utilities/MappedFile.h"

#include "Runtime/objects/model/PPtr.h"

SInt32 BinaryReadTransfer::ReadCount(size_t minimumSize)
{
    const size_t position = m_Cache.GetPosition();
    SInt32 count = 0;
    TransferBasicData(count);
    if (count == 0)
        return 0;
    // A negative count is a huge one: corrupt either way.
    const size_t needed = static_cast<size_t>(static_cast<UInt32>(count)) * minimumSize;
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
        ReadResourceImageRange(0, count);
        data.clear();
        return;
    }
    const size_t count = static_cast<size_t>(ReadCount(1));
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
    m_ResourceImageMode = false;
    m_Cache.ClearActiveResourceImage();
    return bytes;
}

bool BinaryReadTransfer::MapByteArrayInPlace(MappedFile& into, size_t minimumBytes)
{
    into.Close();
    const CacheReaderBase* source = m_Cache.GetCacher();
    if (source == nullptr || source->GetFilePath() == nullptr || m_Cache.GetActiveResourceImage() != nullptr ||
        m_Cache.GetBytesLeft() < sizeof(SInt32))
        return false;
    const size_t start = m_Cache.GetPosition();
    SInt32 count = 0;
    TransferBasicData(count);
    const size_t bytesAt = start + sizeof(SInt32);
    std::string error;
    // An array too small to be worth a mapping, or one the object cannot hold, reads as usual.
    if (count < 0 || static_cast<size_t>(count) < std::max<size_t>(minimumBytes, 1) ||
        static_cast<size_t>(count) > m_Cache.GetBytesLeft() ||
        !into.OpenRange(*source->GetFilePath(), bytesAt, static_cast<size_t>(count), error))
    {
        m_Cache.SetPosition(start);
        return false;
    }
    m_Cache.SetPosition(bytesAt + static_cast<size_t>(count));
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
