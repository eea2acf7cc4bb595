#pragma once
// Writes an object's fields as packed binary through a CachedWriter, in the
// layout BinaryReadTransfer reads: fixed-size values in the stream's byte
// order, 32-bit counts before strings, arrays and blobs, zero padding where
// the transfer functions align.

#include "Runtime/objects/serialize/CachedWriter.h"
#include "Runtime/objects/serialize/SwapEndianBytes.h"
#include "Runtime/objects/serialize/TransferBase.h"

#include <string>
#include <type_traits>

class BinaryWriteTransfer : public NamelessTransferBase<BinaryWriteTransfer>
{
public:
    /// The running player's own memory image, the only target written here.
    static constexpr int kPlayerMemoryTarget = -2;

    explicit BinaryWriteTransfer(TransferInstructionFlags flags = kNoTransferInstructionFlags,
                                 int target = kPlayerMemoryTarget)
        : NamelessTransferBase(flags), m_Target(target)
    {
    }

    static constexpr bool IsWriting() { return true; }

    CachedWriter& GetCachedWriter() { return m_Cache; }
    /// The platform the data is written for.
    int GetBuildingTarget() const { return m_Target; }

    template <class T>
    void TransferBasicData(T& data)
    {
        if constexpr (std::is_same_v<T, bool>)
            m_Cache.Write1(data ? 1 : 0);
        else if (ConvertEndianess())
        {
            T swapped = data;
            SwapEndianBytes(swapped);
            m_Cache.Write(swapped);
        }
        else
            m_Cache.Write(data);
    }

    void TransferString(std::string& data);
    template <class Container>
    void TransferSTLStyleArray(Container& data, TransferMetaFlags = kNoTransferFlags);
    template <class Container>
    void TransferSTLStyleMap(Container& data, TransferMetaFlags = kNoTransferFlags);

    /// Under kReadWriteFromSerializedFile writes the reference's (file ID, path ID),
    /// otherwise (instance ID, 0).
    void TransferPPtr(int& instanceID, const char* className);

    /// The blob's byte count; TransferTypelessData writes the bytes and aligns
    /// (nothing at all for 0 bytes, as the reader expects).
    void TransferTypeless(unsigned* byteSize, const char* name, TransferMetaFlags = kNoTransferFlags);
    void TransferTypelessData(unsigned byteSize, void* copyData, TransferMetaFlags = kNoTransferFlags);

    void WriteDirect(const void* source, size_t count) { m_Cache.Write(source, count); }
    /// The byte size and offset of data the writer of the file puts in its
    /// streamed companion, as ReadStreamedResourceInfo reads them back.
    bool WriteStreamedResourceInfo(const StreamedResourceInfo& info)
    {
        SInt32 size = static_cast<SInt32>(info.size);
        SInt32 offset = static_cast<SInt32>(info.offset);
        TransferBasicData(size);
        TransferBasicData(offset);
        return true;
    }
    void Align() { m_Cache.Align4(); }

private:
    void WriteCount(size_t count)
    {
        SInt32 value = static_cast<SInt32>(count);
        TransferBasicData(value);
    }

    CachedWriter m_Cache;
    int m_Target;
};

template <class Container>
void BinaryWriteTransfer::TransferSTLStyleArray(Container& data, TransferMetaFlags)
{
    using Element = typename ContainerElement<Container>::type;
    WriteCount(data.size());
    if constexpr (SerializeTraits<Element>::IsBasicType() && !std::is_same_v<Element, bool>)
    {
        if (!ConvertEndianess())
        {
            if (!data.empty())
                WriteDirect(data.data(), data.size() * sizeof(Element));
            return;
        }
    }
    for (Element& element : data)
        TransferNested(element, "data", *this);
}

template <class Container>
void BinaryWriteTransfer::TransferSTLStyleMap(Container& data, TransferMetaFlags)
{
    using Element = typename ContainerElement<Container>::type;
    WriteCount(data.size());
    for (const auto& stored : data)
    {
        // Keys are const in the container; the writer only reads them.
        Element element(stored);
        TransferNested(element, "data", *this);
    }
}
