#pragma once
// Lists of numbers packed end to end with a fixed number of bits each, least
// significant bit first; a value may straddle bytes. Floats are quantised
// linearly between their smallest and largest value, integers take the bits
// their largest needs, unit quaternions 32 bits each. Every unpack reads
// only the items the data holds: a vector whose counts disagree with its
// bytes (damaged data) unpacks as many items as its bytes hold.

#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/utilities/BaseTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/// Reads and writes bit fields of an LSB-first byte array.
class BitCursor
{
public:
    static void Write(std::vector<UInt8>& data, size_t& bitPosition, UInt32 value, int bits);
    static UInt32 Read(const std::vector<UInt8>& data, size_t& bitPosition, int bits);
};

class PackedBitVector
{
public:
    static const char* GetTypeString() { return "PackedBitVector"; }

    /// Items whose bits lie inside m_Data, at most m_NumItems.
    size_t GetStoredItemCount() const;
    UInt32 m_NumItems = 0;
    std::vector<UInt8> m_Data;
    UInt8 m_BitSize = 0;
};

/// Floats between a start and start + range.
class PackedFloatVector : public PackedBitVector
{
public:
    /// numChunks chunks of itemsPerChunk floats, chunkStride bytes apart. With
    /// adjustBitSize the bit size grows by ceil(log2(range)) (a range below 1
    /// takes bits away); the result is kept within 0..32.
    void PackFloats(const float* data, int itemsPerChunk, size_t chunkStride, int numChunks, int bitSize,
                    bool adjustBitSize);
    /// From item startItem, numChunks chunks (-1: all items / itemsPerChunk) of
    /// itemsPerChunk floats into out, chunkStride bytes apart. The items that
    /// are there; returns how many chunks were written.
    int UnpackFloats(float* out, int itemsPerChunk, size_t chunkStride, int startItem = 0, int numChunks = -1) const;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        transfer.Transfer(m_Range, "m_Range");
        transfer.Transfer(m_Start, "m_Start");
        transfer.Transfer(m_Data, "m_Data");
        transfer.Align();
        transfer.Transfer(m_BitSize, "m_BitSize");
        transfer.Align();
    }

    float m_Range = 0.0f;
    float m_Start = 0.0f;
};

class PackedIntVector : public PackedBitVector
{
public:
    void PackInts(const UInt32* values, size_t count);
    void PackInts(const UInt16* values, size_t count);
    /// Writes the stored items, at most maxItems, into out. A vector of 0-bit
    /// items stores any count in no bytes, so readers of damaged data pass the
    /// most they can use.
    void UnpackInts(UInt32* out, size_t maxItems = SIZE_MAX) const;
    void UnpackInts(UInt16* out, size_t maxItems = SIZE_MAX) const;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        transfer.Transfer(m_Data, "m_Data");
        transfer.Align();
        transfer.Transfer(m_BitSize, "m_BitSize");
        transfer.Align();
    }
};

/// Unit quaternions in 32 bits: the index and sign of the largest component,
/// then the other three (one with 9 bits, two with 10).
class PackedQuatVector
{
public:
    // The three packed forms share one type name in stored data.
    static const char* GetTypeString() { return "PackedBitVector"; }

    void PackQuats(const Quaternionf* quaternions, size_t count);
    /// Writes the stored quaternions into out (room for GetStoredItemCount()).
    void UnpackQuats(Quaternionf* out) const;
    size_t GetStoredItemCount() const;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        transfer.Transfer(m_Data, "m_Data");
        transfer.Align();
    }

    UInt32 m_NumItems = 0;
    std::vector<UInt8> m_Data;
};
