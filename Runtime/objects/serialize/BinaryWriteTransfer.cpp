/*
 * Writes strings, object references and blobs so that BinaryReadTransfer can read them back. A
 * blob takes two calls in order: TransferTypeless for the count, then TransferTypelessData for the
 * bytes and padding.
 */
#include "Runtime/objects/serialize/BinaryWriteTransfer.h"

#include "Runtime/objects/model/PPtr.h"

void BinaryWriteTransfer::TransferString(std::string& data)
{
    WriteCount(data.size());
    if (!data.empty())
        WriteDirect(data.data(), data.size());
}

void BinaryWriteTransfer::TransferPPtr(int& instanceID, const char*)
{
    // An odd ID is one read but not yet resolved; the low bit is not part of it.
    const int id = instanceID & ~1;
    SInt32 fileID = id;
    SInt32 pathID = 0;
    // An instance ID of 1235 has become 1234 by now; without remapping the pair written is (1234,
    // 0).
    if (NeedsInstanceIDRemapping())
    {
        LocalIdentifierInFileType localID = 0;
        InstanceIDToFileAndLocalID(id, fileID, localID);
        pathID = localID;
    }
    TransferBasicData(fileID);
    TransferBasicData(pathID);
}

void BinaryWriteTransfer::TransferTypeless(unsigned* byteSize, const char*, TransferMetaFlags)
{
    WriteCount(*byteSize);
}

void BinaryWriteTransfer::TransferTypelessData(unsigned byteSize, void* copyData, TransferMetaFlags)
{
    if (byteSize == 0)
        return;
    WriteDirect(copyData, byteSize);
    Align();
}
