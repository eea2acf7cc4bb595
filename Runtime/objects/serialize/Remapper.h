#pragma once
// The two-way map between instance IDs and the places objects have in files,
// (serialized-file index, path ID). An object's instance ID is given out the
// first time anybody mentions its place, long before it is loaded: positive,
// even, ascending, never reused.
//
// A scene's objects are numbered as one preallocated block instead: while
// the block is active, the places of its file that fall inside it map
// arithmetically to the block's IDs and nothing is entered in the maps. Not
// thread-safe: the persistent manager's main mutex guards it.

#include "Runtime/objects/serialize/InstanceIDPlaceTable.h"
#include "Runtime/objects/serialize/PathIDTable.h"
#include "Runtime/objects/serialize/PoolNodeAllocator.h"
#include "Runtime/objects/serialize/SerializedObjectIdentifier.h"

#include <memory>
#include <vector>

class Remapper
{
public:
    Remapper();
    Remapper(const Remapper&) = delete;
    Remapper& operator=(const Remapper&) = delete;

    /// The instance ID of a place, given out when it has none; index -1 gives 0.
    /// 0 (reported) when the positive instance IDs are used up.
    int GetOrCreateInstanceID(const SerializedObjectIdentifier& identifier);
    /// The mapped or block ID of a place; 0 when it has none.
    int FindInstanceID(const SerializedObjectIdentifier& identifier) const;
    /// False (and index -1, path ID 0) for an ID without a place.
    bool InstanceIDToSerializedObjectIdentifier(int instanceID, SerializedObjectIdentifier& out) const;
    bool IsMapped(int instanceID) const;

    /// Binds instanceID to the place, dropping what either was bound to before
    /// (objects written to a file take their place in it).
    void SetInstanceID(const SerializedObjectIdentifier& identifier, int instanceID);
    /// Forgets the ID's place.
    void RemoveInstanceID(int instanceID);
    /// Forgets every place of the file, in path-ID order; the IDs are appended to removed.
    void RemoveCompleteSerializedFileIndex(int serializedFileIndex, std::vector<int>* removed);
    /// The mapped (instance ID) of every place of the file, in path-ID order.
    void GetInstanceIDsOfFile(int serializedFileIndex, std::vector<int>& out) const;

    int GetHighestInstanceID() const { return m_HighestInstanceID; }
    /// Raises the highest ID handed out; never lowers it.
    void RaiseHighestInstanceID(int instanceID);

    /// Numbers the places of one file as [first, last] (first + 2 x path ID).
    void SetPreallocatedBlock(int serializedFileIndex, int firstInstanceID, int lastInstanceID);
    void ClearPreallocatedBlock();
    bool HasPreallocatedBlock() const { return m_BlockFileIndex != -1; }
    bool IsInPreallocatedBlock(int instanceID) const
    {
        return m_BlockFileIndex != -1 && instanceID >= m_BlockFirst && instanceID <= m_BlockLast;
    }

    size_t GetMappedCount() const { return m_InstanceIDToIdentifier.Size(); }

private:
    /// The block's ID of a place inside it, else 0.
    int BlockInstanceID(const SerializedObjectIdentifier& identifier) const;

    // Path ID -> instance ID, one table per file (every reference read from a
    // file is looked up here); instance ID -> place, one table.
    using PathIDToInstanceID = PathIDTable;
    using InstanceIDToIdentifier = InstanceIDPlaceTable;

    PathIDToInstanceID* FileMap(int serializedFileIndex, bool create);

    NodePool m_ForwardPool;
    NodePool m_ReversePool;
    std::vector<std::unique_ptr<PathIDToInstanceID>> m_IdentifierToInstanceID;
    InstanceIDToIdentifier m_InstanceIDToIdentifier;
    int m_HighestInstanceID = 0;
    int m_BlockFirst = 0;
    int m_BlockLast = 0;
    int m_BlockFileIndex = -1;
};
