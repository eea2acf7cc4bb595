#pragma once
// Running a transfer over a byte vector: write something with a
// BinaryWriteTransfer and get its bytes, or read bytes back with a
// BinaryReadTransfer and learn where the read ended.

#include "Runtime/objects/serialize/MemoryCacheReader.h"
#include "Runtime/objects/serialize/MemoryCacheWriter.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace serializetest
{
using Bytes = std::vector<UInt8>;

template <class Function>
Bytes WriteWith(Function&& function, TransferInstructionFlags flags = kNoTransferInstructionFlags)
{
    dynamic_array<UInt8> buffer;
    MemoryCacheWriter sink(buffer);
    BinaryWriteTransfer transfer(flags);
    transfer.GetCachedWriter().InitWrite(sink);
    function(transfer);
    EXPECT_TRUE(transfer.GetCachedWriter().CompleteWriting());
    return Bytes(buffer.begin(), buffer.end());
}

/// The position the read ended at.
template <class Function>
size_t ReadWith(const Bytes& bytes, Function&& function, TransferInstructionFlags flags = kNoTransferInstructionFlags,
                ResourceImage* const* images = nullptr)
{
    dynamic_array<UInt8> buffer;
    buffer.assign(bytes.begin(), bytes.end());
    MemoryCacheReader source(buffer);
    BinaryReadTransfer transfer(flags);
    transfer.GetCachedReader().InitRead(source, 0, buffer.size());
    transfer.GetCachedReader().SetResourceImages(images);
    function(transfer);
    return transfer.GetCachedReader().End();
}

/// A stream laid out by hand, in the file's (little-endian) byte order.
inline void AppendInt(Bytes& bytes, int value)
{
    UInt8 raw[4];
    std::memcpy(raw, &value, 4);
    bytes.insert(bytes.end(), raw, raw + 4);
}

inline void AppendFloat(Bytes& bytes, float value)
{
    int raw;
    std::memcpy(&raw, &value, 4);
    AppendInt(bytes, raw);
}

/// One field, optionally followed by alignment, as a class's transfer would have it.
template <class T>
struct Field
{
    T value{};
    bool align = false;
    TransferMetaFlags metaFlags = kNoTransferFlags;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value, "value", metaFlags);
        if (align)
            transfer.Align();
    }
};
} // namespace serializetest
