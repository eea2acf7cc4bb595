/*
 * Keeps two tables in step, path ID to instance ID for each file and instance ID back to place,
 * with the arithmetic block tried before either. A lookup that the block can't answer falls
 * through to the tables. An ID of 0 means none throughout, so results are tested as truth values.
 * New IDs are counted up from m_HighestInstanceID, which neither removing a mapping nor clearing
 * the block lowers.
 */
#include "Runtime/objects/serialize/Remapper.h"

#include "Runtime/core/utilities/LogReport.h"

#include <limits>

Remapper::Remapper()
    : m_ForwardPool("Remapper pool", 16384, kMemSerialization)
    , m_ReversePool("Remapper pool", 16384, kMemSerialization)
    , m_InstanceIDToIdentifier(m_ReversePool)
{
}

// Gives null for a negative index, and for a file without a table unless create is set. With
// create, a valid index yields a table, so callers that ruled out negative indices dereference the
// result unchecked. Tables sit behind unique_ptr, so growing the vector moves only pointers.
Remapper::PathIDToInstanceID* Remapper::FileMap(int serializedFileIndex, bool create)
{
    if (serializedFileIndex < 0)
        return nullptr;
    const size_t index = static_cast<size_t>(serializedFileIndex);
    if (index >= m_IdentifierToInstanceID.size())
    {
        if (!create)
            return nullptr;
        m_IdentifierToInstanceID.resize(index + 1);
    }
    std::unique_ptr<PathIDToInstanceID>& map = m_IdentifierToInstanceID[index];
    if (map == nullptr && create)
        map.reset(new PathIDToInstanceID(m_ForwardPool));
    return map.get();
}

// A result of 0 sends the caller on to the tables. With a block of 100 to 108, path ID 3 gives
// 106, while path ID 5 gives 110, past the end, and so 0. The sum is made in long long so that a
// large path ID can't wrap back into the range.
int Remapper::BlockInstanceID(const SerializedObjectIdentifier& identifier) const
{
    if (m_BlockFileIndex == -1 || m_BlockFileIndex != identifier.serializedFileIndex)
        return 0;
    // Places beyond the block are numbered as usual: arithmetic past its end
    // would hand out IDs that the counter gives to other objects later.
    const long long id = static_cast<long long>(m_BlockFirst) + 2LL * identifier.localIdentifierInFile;
    return id >= m_BlockFirst && id <= m_BlockLast ? static_cast<int>(id) : 0;
}

int Remapper::GetOrCreateInstanceID(const SerializedObjectIdentifier& identifier)
{
    if (identifier.serializedFileIndex < 0)
        return 0;
    if (int blockID = BlockInstanceID(identifier))
        return blockID;

    PathIDToInstanceID& file = *FileMap(identifier.serializedFileIndex, true);
    if (const int found = file.Find(identifier.localIdentifierInFile))
        return found;

    // Stops before the step of 2 could overflow: 2147483644 still leads to 2147483646, and after
    // that 0 is returned.
    if (m_HighestInstanceID > std::numeric_limits<int>::max() - 2)
    {
        ErrorString("No instance IDs are left for objects in files");
        return 0;
    }
    m_HighestInstanceID += 2;
    file.Set(identifier.localIdentifierInFile, m_HighestInstanceID);
    m_InstanceIDToIdentifier.Set(m_HighestInstanceID, identifier);
    return m_HighestInstanceID;
}

int Remapper::FindInstanceID(const SerializedObjectIdentifier& identifier) const
{
    if (identifier.serializedFileIndex < 0)
        return 0;
    if (int blockID = BlockInstanceID(identifier))
        return blockID;
    // Looks into the vector itself because FileMap isn't const; a query never creates a table.
    const size_t index = static_cast<size_t>(identifier.serializedFileIndex);
    if (index >= m_IdentifierToInstanceID.size() || m_IdentifierToInstanceID[index] == nullptr)
        return 0;
    return m_IdentifierToInstanceID[index]->Find(identifier.localIdentifierInFile);
}

bool Remapper::InstanceIDToSerializedObjectIdentifier(int instanceID, SerializedObjectIdentifier& out) const
{
    if (IsInPreallocatedBlock(instanceID))
    {
        out.serializedFileIndex = m_BlockFileIndex;
        out.localIdentifierInFile = (instanceID - m_BlockFirst) / 2;
        return true;
    }
    if (m_InstanceIDToIdentifier.Find(instanceID, out))
        return true;
    out = SerializedObjectIdentifier();
    return false;
}

bool Remapper::IsMapped(int instanceID) const
{
    return IsInPreallocatedBlock(instanceID) || m_InstanceIDToIdentifier.Contains(instanceID);
}

void Remapper::SetInstanceID(const SerializedObjectIdentifier& identifier, int instanceID)
{
    if (identifier.serializedFileIndex < 0)
        return;
    // The ID must leave its old place first, or that place would go on naming it. If 10 moves from
    // path ID 5 to path ID 7, held by 12, the entry at 5 goes, Set hands back 12 so that its
    // reverse entry can be erased, and 10 is then entered both ways.
    RemoveInstanceID(instanceID);
    PathIDToInstanceID& file = *FileMap(identifier.serializedFileIndex, true);
    if (const int previous = file.Set(identifier.localIdentifierInFile, instanceID))
        m_InstanceIDToIdentifier.Erase(previous);
    m_InstanceIDToIdentifier.Set(instanceID, identifier);
    RaiseHighestInstanceID(instanceID);
}

void Remapper::RemoveInstanceID(int instanceID)
{
    SerializedObjectIdentifier place;
    if (!m_InstanceIDToIdentifier.Find(instanceID, place))
        return;
    if (PathIDToInstanceID* file = FileMap(place.serializedFileIndex, false))
        file->Erase(place.localIdentifierInFile);
    m_InstanceIDToIdentifier.Erase(instanceID);
}

void Remapper::RemoveCompleteSerializedFileIndex(int serializedFileIndex, std::vector<int>* removed)
{
    PathIDToInstanceID* file = FileMap(serializedFileIndex, false);
    if (file == nullptr)
        return;
    for (const std::pair<int, int>& pair : file->SortedPairs())
    {
        SerializedObjectIdentifier place;
        if (m_InstanceIDToIdentifier.Find(pair.second, place))
        {
            if (place.serializedFileIndex != serializedFileIndex)
                VELTO_REPORT("i->first.serializedFileIndex != serializedFileIndex", kLogModeInternalError, 0);
            m_InstanceIDToIdentifier.Erase(pair.second);
        }
        if (removed != nullptr)
            removed->push_back(pair.second);
    }
    // The emptied table stays in its slot and serves the file again if its places are numbered
    // anew.
    file->Clear();
}

void Remapper::GetInstanceIDsOfFile(int serializedFileIndex, std::vector<int>& out) const
{
    if (serializedFileIndex < 0 || static_cast<size_t>(serializedFileIndex) >= m_IdentifierToInstanceID.size() ||
        m_IdentifierToInstanceID[static_cast<size_t>(serializedFileIndex)] == nullptr)
        return;
    for (const std::pair<int, int>& pair : m_IdentifierToInstanceID[static_cast<size_t>(serializedFileIndex)]->SortedPairs())
        out.push_back(pair.second);
}

void Remapper::RaiseHighestInstanceID(int instanceID)
{
    if (instanceID > m_HighestInstanceID)
        m_HighestInstanceID = instanceID;
}

void Remapper::SetPreallocatedBlock(int serializedFileIndex, int firstInstanceID, int lastInstanceID)
{
    m_BlockFileIndex = serializedFileIndex;
    m_BlockFirst = firstInstanceID;
    m_BlockLast = lastInstanceID;
    // Counting resumes behind the block: if its last ID is 108 and nothing higher was given out,
    // the next new ID is 110.
    RaiseHighestInstanceID(lastInstanceID);
}

void Remapper::ClearPreallocatedBlock()
{
    m_BlockFileIndex = -1;
    m_BlockFirst = 0;
    m_BlockLast = 0;
}
