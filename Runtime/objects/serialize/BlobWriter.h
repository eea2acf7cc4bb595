#pragma once
// Writes plain structures as one contiguous relocatable memory image: every
// structure is appended as an aligned block, and every pointer field becomes
// an offset from the field's own position to the block its data is
// appended as, so the image can be copied or moved as a whole. The target
// platform decides the offset width; option kSwapEndianess writes in the
// other byte order.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/serialize/SwapEndianBytes.h"
#include "Runtime/objects/serialize/TransferBase.h"

#include <cstring>
#include <type_traits>

class BlobWriter : public TransferBase
{
public:
    /// The running player's own memory: one signed 8-byte offset per pointer
    /// slot, as the animation runtime reads them on this 64-bit host.
    static constexpr int kPlayerMemoryTarget = -2;
    /// Field position, target and buffer size of a null offset pointer's record.
    static constexpr size_t kNullRecordValue = 0xfffff;

    /// What BeginOffsetPtr wrote, for ShareDuplicate once the data is appended.
    struct OffsetPtrRecord
    {
        size_t fieldPosition;
        size_t target;
        size_t sizeBeforeData;
    };

    /// buffer is the caller's and receives the image.
    BlobWriter(dynamic_array<UInt8>& buffer, TransferInstructionFlags options, int targetPlatform);

    static constexpr bool IsWriting() { return true; }
    bool IsRuntimeTarget() const { return m_TargetPlatform == kPlayerMemoryTarget; }
    bool UsesEightByteOffsets() const { return m_EightByteOffsets; }
    /// Bytes an offset pointer occupies in a structure of the image.
    size_t OffsetPtrSize() const { return m_EightByteOffsets ? 8 : 4; }
    /// Off at construction; when on, ShareDuplicate folds repeated data into one copy.
    void SetReduceDuplicates(bool reduce) { m_ReduceDuplicates = reduce; }

    /// Opens a block of size zero bytes at the buffer's end rounded up to
    /// alignment (a power of two); the structure's fields are written into it
    /// until PopBlock. The block of an offset pointer's data opens where the
    /// offset points, whatever alignment it is given.
    void PushBlock(size_t size, const void* source, size_t alignment);
    void PopBlock();
    size_t GetBlockDepth() const { return m_Blocks.size(); }

    /// Writes one offset at position: low then high word for 8-byte offsets
    /// (with swapping: the high word first), else the low word.
    void WriteOffset(size_t position, UInt32 low, UInt32 high);
    /// Writes the current block's next field as an offset pointer to the
    /// next aligned position of the buffer (0 for null). The caller then
    /// transfers the pointed-to data, which opens its block there.
    void BeginOffsetPtr(bool nonNull, OffsetPtrRecord* record, size_t alignment);
    /// After the pointed-to data was written: when the same bytes already
    /// occur at a multiple of elementSize earlier in the image, points the
    /// offset there and drops the new copy.
    void ShareDuplicate(const OffsetPtrRecord& record, size_t elementSize);

    /// A structure transferred while the push-next-struct flag is set opens
    /// its own block; its fields go into the block that is open.
    template <class T>
    void Transfer(T& data, const char* = nullptr, TransferMetaFlags = kNoTransferFlags)
    {
        const bool opensBlock = m_PushNextStruct;
        if (opensBlock)
            PushBlock(sizeof(T), &data, alignof(T));
        SerializeTraits<T>::Transfer(data, *this);
        if (opensBlock)
            PopBlock();
    }

    template <class T>
    void TransferBasicData(T& data)
    {
        static_assert(std::is_trivially_copyable_v<T>, "only plain values go into a blob");
        T value = data;
        if (m_Swap)
            SwapEndianBytes(value);
        WriteField(&value, sizeof(T));
    }

private:
    struct Block
    {
        size_t start;
        size_t written;
        const void* source;
        size_t size;
    };

    /// Appends bytes to the open block; refused (reported) past the block's end.
    void WriteField(const void* bytes, size_t size);
    void WriteWord(size_t position, UInt32 word);

    dynamic_array<UInt8>& m_Buffer;
    int m_TargetPlatform;
    bool m_PushNextStruct = true;
    /// Where the last non-null offset pointer says its data starts, until
    /// that data's block opens there; kNoPendingTarget otherwise.
    static constexpr size_t kNoPendingTarget = ~size_t(0);
    size_t m_PendingTarget = kNoPendingTarget;
    bool m_ReduceDuplicates = false;
    bool m_EightByteOffsets;
    bool m_Swap;
    dynamic_array<Block> m_Blocks;
};
