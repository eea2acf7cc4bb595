/*
 * Runs an object's own transfer functions against memory buffers, so no field list is kept here. A
 * field copy chains the two halves: the source is written to a temporary buffer, the destination
 * reads it back and is then awakened. Failures are reported with ErrorStringObject under an
 * instance ID and nothing is returned, so callers cannot branch on them.
 */
#include "Runtime/objects/serialize/TransferUtility.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/serialize/IDCollectorFunctor.h"
#include "Runtime/objects/serialize/MemoryCacheReader.h"
#include "Runtime/objects/serialize/MemoryCacheWriter.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

void WriteObjectToBuffer(Object& object, dynamic_array<UInt8>& buffer, TransferInstructionFlags flags)
{
    buffer.clear();
    MemoryCacheWriter sink(buffer);
    BinaryWriteTransfer transfer(flags, BinaryWriteTransfer::kPlayerMemoryTarget);
    CachedWriter& writer = transfer.GetCachedWriter();
    writer.InitWrite(sink);
    object.VirtualTransferWrite(transfer);
    // Taken before CompleteWriting, so it counts what the transfer produced; the buffer must end
    // up with exactly that size.
    const size_t written = writer.GetPosition();
    if (!writer.CompleteWriting() || written != buffer.size())
        ErrorStringObject("Error while writing serialized data.", object.GetInstanceID());
}

void ReadObjectFromBuffer(Object& object, dynamic_array<UInt8>& buffer, TransferInstructionFlags flags)
{
    MemoryCacheReader source(buffer);
    BinaryReadTransfer transfer(flags);
    CachedReader& reader = transfer.GetCachedReader();
    reader.InitRead(source, 0, buffer.size());
    object.VirtualTransferRead(transfer);
    // A read past the end stops at it and yields zeros, so the position alone
    // cannot show it.
    const bool outOfBounds = reader.IsOutOfBounds();
    if (reader.End() > buffer.size() || outOfBounds)
        ErrorStringObject("Error while reading serialized data.", object.GetInstanceID());
}

void CopyObjectFields(Object& source, Object& destination)
{
    // Both mismatch exits come before any write, so destination keeps its fields and is not
    // awakened.
    if (source.GetClassID() != destination.GetClassID())
    {
        ErrorStringObject("Source and Destination Types do not match", destination.GetInstanceID());
        return;
    }
    // With a per-instance layout, equal class IDs do not prove equal fields, so the trees are
    // compared as well.
    if (source.HasInstanceTypeTree())
    {
        TypeTree sourceTree;
        TypeTree destinationTree;
        GenerateTypeTree(source, sourceTree, kPerformCopyBetweenObjects);
        GenerateTypeTree(destination, destinationTree, kPerformCopyBetweenObjects);
        if (!TypeTreesMatch(sourceTree, destinationTree))
        {
            ErrorStringObject("Source and Destination Types do not match", destination.GetInstanceID());
            return;
        }
    }
    dynamic_array<UInt8> buffer(kMemTempAlloc);
    // The writer and the reader get the same flags, because the buffer holds bare values and both
    // sides must agree on the layout.
    WriteObjectToBuffer(source, buffer, kPerformCopyBetweenObjects);
    ReadObjectFromBuffer(destination, buffer, kPerformCopyBetweenObjects);
    destination.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

void CollectReferencedObjects(Object& object, std::set<int>& ids)
{
    IDCollectorFunctor collector(&ids);
    // The walk starts at the object's own ID; ids is passed on without being cleared.
    collector.GenerateID(object.GetInstanceID(), kStrongPPtrMask);
}
