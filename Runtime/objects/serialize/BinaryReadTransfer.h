#pragma once
// Reads an object's fields as packed binary from a CachedReader: fixed-size
// values in the stream's byte order (swapped under kSwapEndianess), counts as
// 32-bit ints before strings, arrays and blobs. A count that cannot fit in
// what is left of the object is refused before anything is allocated: it is
// reported as corruption and the container stays empty.

#include "Runtime/objects/serialize/CachedReader.h"
#include "Runtime/objects/serialize/SwapEndianBytes.h"
#include "Runtime/objects/serialize/TransferBase.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

class MappedFile;

class BinaryReadTransfer : public NamelessTransferBase<BinaryReadTransfer>
{
public:
    explicit BinaryReadTransfer(TransferInstructionFlags flags = kNoTransferInstructionFlags)
        : NamelessTransferBase(flags)
    {
    }

    static constexpr bool IsReading() { return true; }

    CachedReader& GetCachedReader() { return m_Cache; }

    template <class T>
    void TransferBasicData(T& data)
    {
        if constexpr (std::is_same_v<T, bool>)
        {
            // Any byte but 0 is true; a bool must never hold another bit pattern.
            data = m_Cache.Read1() != 0;
        }
        else
        {
            m_Cache.Read(data);
            if (ConvertEndianess())
                SwapEndianBytes(data);
        }
    }

    void TransferString(std::string& data);
    template <class Container>
    void TransferSTLStyleArray(Container& data, TransferMetaFlags = kNoTransferFlags);
    template <class Container>
    void TransferSTLStyleMap(Container& data, TransferMetaFlags = kNoTransferFlags);

    /// Reads (file ID, path ID); under kReadWriteFromSerializedFile the pair is
    /// turned into an instance ID, otherwise the first word is the instance ID.
    void TransferPPtr(int& instanceID, const char* className);

    /// Reads a blob's byte count; then TransferTypelessData reads (or, with null
    /// data, skips) the bytes and aligns. A blob of 0 bytes reads nothing more.
    void TransferTypeless(unsigned* byteSize, const char* name, TransferMetaFlags = kNoTransferFlags);
    void TransferTypelessData(unsigned byteSize, void* copyData, TransferMetaFlags = kNoTransferFlags);

    void ReadDirect(void* destination, size_t count) { m_Cache.Read(destination, count); }
    void Align() { m_Cache.Align4(); }

    /// The next array is served from the file's resource image of that group: the
    /// stream holds its count and offset instead of its elements.
    void EnableResourceImage(ResourceImageGroup group);
    /// With an active resource image: reads size and offset and describes where
    /// the data lies (true); otherwise reads nothing (false).
    bool ReadStreamedResourceInfo(StreamedResourceInfo& info);
    /// The next array of bytes mapped where it lies in the file (true, the
    /// cursor past it, not aligned) when the source is a file on disk and the
    /// array holds at least minimumBytes; otherwise nothing is read (false)
    /// and the array is read as usual.
    bool MapByteArrayInPlace(MappedFile& into, size_t minimumBytes);
    /// The next count bytes (their count read already) mapped where they lie
    /// in the file, with slack bytes of the file after them (writable: a
    /// private mapping), the cursor past the count bytes (true); false, with
    /// nothing read, when the source is no file on disk or the object or the
    /// file does not hold them.
    bool MapBytesInPlace(size_t count, size_t slack, bool writable, MappedFile& into);

private:
    /// Reads a count and checks that count elements of at least minimumSize bytes
    /// fit in the data left. On failure reports (once per reader) and gives 0.
    SInt32 ReadCount(size_t minimumSize);
    /// Reads the count and offset of an array kept in the resource image; the
    /// image's bytes, or null (reported) when they are not there.
    const unsigned char* ReadResourceImageRange(size_t elementSize, SInt32& count);

    /// Reads count plain elements into data (replacing what it held), copied
    /// once from where they lie, without filling the array first.
    template <class Container>
    void ReadBulkArray(Container& data, size_t count);
    /// Appends count elements from bytes to data: one copy.
    template <class Container>
    static void AppendBulk(Container& data, const unsigned char* bytes, size_t count);

    template <class T>
    static constexpr size_t MinimumStreamSize()
    {
        if constexpr (SerializeTraits<T>::IsBasicType())
            return sizeof(T);
        else if constexpr (std::is_same_v<T, std::string>)
            return 4;
        else
            return 1;
    }

    CachedReader m_Cache;
    bool m_ResourceImageMode = false;
};

template <class Container>
void BinaryReadTransfer::TransferSTLStyleArray(Container& data, TransferMetaFlags)
{
    using Element = typename ContainerElement<Container>::type;
    constexpr bool kBulk = SerializeTraits<Element>::IsBasicType() && !std::is_same_v<Element, bool>;

    if (m_ResourceImageMode)
    {
        SInt32 count = 0;
        const unsigned char* bytes = ReadResourceImageRange(kBulk ? sizeof(Element) : 0, count);
        data.clear();
        if constexpr (kBulk)
        {
            if (bytes != nullptr && count > 0)
            {
                AppendBulk(data, bytes, static_cast<size_t>(count));
                if (ConvertEndianess())
                    for (Element& element : data)
                        SwapEndianBytes(element);
            }
        }
        return;
    }

    const SInt32 count = ReadCount(MinimumStreamSize<Element>());
    if constexpr (kBulk)
    {
        ReadBulkArray(data, static_cast<size_t>(count));
        if (ConvertEndianess())
            for (Element& element : data)
                SwapEndianBytes(element);
    }
    else
    {
        data.clear();
        for (SInt32 i = 0; i < count && !m_Cache.IsOutOfBounds(); ++i)
            TransferNested(data.emplace_back(), "data", *this);
    }
}

template <class Container>
void BinaryReadTransfer::AppendBulk(Container& data, const unsigned char* bytes, size_t count)
{
    using Element = typename ContainerElement<Container>::type;
    const size_t size = data.size();
    if constexpr (requires { data.resize_uninitialized(count); })
        data.resize_uninitialized(size + count);
    else if (reinterpret_cast<uintptr_t>(bytes) % alignof(Element) == 0)
    {
        const Element* first = reinterpret_cast<const Element*>(bytes);
        data.insert(data.end(), first, first + count);
        return;
    }
    else
        data.resize(size + count);
    std::memcpy(static_cast<void*>(data.data() + size), bytes, count * sizeof(Element));
}

template <class Container>
void BinaryReadTransfer::ReadBulkArray(Container& data, size_t count)
{
    using Element = typename ContainerElement<Container>::type;
    const size_t bytes = count * sizeof(Element);
    data.clear();
    if constexpr (requires { data.resize_uninitialized(count); })
    {
        // Sized without a fill: the bytes go straight into the array.
        data.resize_uninitialized(count);
        ReadDirect(data.data(), bytes);
        return;
    }
    if (bytes > m_Cache.GetBlockSize())
    {
        // Whole blocks are read from the file straight into the array, past
        // the cache: that saves more than the fill costs.
        ResizeTransferArray(data, count);
        ReadDirect(data.data(), bytes);
        return;
    }
    // At most two pieces, taken from the blocks where they lie.
    data.reserve(count);
    while (data.size() < count && !m_Cache.IsOutOfBounds())
    {
        const size_t inBlock = std::min(count - data.size(), m_Cache.GetBytesInBlock() / sizeof(Element));
        if (inBlock > 0)
            AppendBulk(data, m_Cache.TakeInBlock(inBlock * sizeof(Element)), inBlock);
        else
        {
            // An element across the block boundary.
            Element element;
            m_Cache.Read(element);
            data.push_back(element);
        }
    }
    // Past a corrupt end the rest reads as zeros, as every read does.
    ResizeTransferArray(data, count);
}

template <class Container>
void BinaryReadTransfer::TransferSTLStyleMap(Container& data, TransferMetaFlags)
{
    using Element = typename ContainerElement<Container>::type;
    const SInt32 count = ReadCount(MinimumStreamSize<Element>());
    data.clear();
    for (SInt32 i = 0; i < count && !m_Cache.IsOutOfBounds(); ++i)
    {
        Element element{};
        TransferNested(element, "data", *this);
        data.insert(std::move(element));
    }
}
