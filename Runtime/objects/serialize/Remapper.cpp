#include "Runtime/objects/serialize/Remapper.h"

#include "Runtime/core/utilities/LogReport.h"

#include <limits>

Remapper::Remapper()
    : m_Pool("Remapper pool", 16384, kMemSerialization)
    , m_IdentifierToInstanceID(IdentifierToInstanceID::allocator_type(m_Pool))
    , m_InstanceIDToIdentifier(InstanceIDToIdentifier::allocator_type(m_Pool))
{
}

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
    if (identifier.serializedFileIndex == -1)
        return 0;
    if (int blockID = BlockInstanceID(identifier))
        return blockID;

    IdentifierToInstanceID::iterator found = m_IdentifierToInstanceID.lower_bound(identifier);
    if (found != m_IdentifierToInstanceID.end() && found->first == identifier)
        return found->second;

    if (m_HighestInstanceID > std::numeric_limits<int>::max() - 2)
    {
        ErrorString("No instance IDs are left for objects in files");
        return 0;
    }
    m_HighestInstanceID += 2;
    m_IdentifierToInstanceID.emplace_hint(found, identifier, m_HighestInstanceID);
    m_InstanceIDToIdentifier.emplace(m_HighestInstanceID, identifier);
    return m_HighestInstanceID;
}

int Remapper::FindInstanceID(const SerializedObjectIdentifier& identifier) const
{
    if (identifier.serializedFileIndex == -1)
        return 0;
    if (int blockID = BlockInstanceID(identifier))
        return blockID;
    IdentifierToInstanceID::const_iterator found = m_IdentifierToInstanceID.find(identifier);
    return found != m_IdentifierToInstanceID.end() ? found->second : 0;
}

bool Remapper::InstanceIDToSerializedObjectIdentifier(int instanceID, SerializedObjectIdentifier& out) const
{
    if (IsInPreallocatedBlock(instanceID))
    {
        out.serializedFileIndex = m_BlockFileIndex;
        out.localIdentifierInFile = (instanceID - m_BlockFirst) / 2;
        return true;
    }
    InstanceIDToIdentifier::const_iterator found = m_InstanceIDToIdentifier.find(instanceID);
    if (found == m_InstanceIDToIdentifier.end())
    {
        out = SerializedObjectIdentifier();
        out.localIdentifierInFile = 0;
        return false;
    }
    out = found->second;
    return true;
}

bool Remapper::IsMapped(int instanceID) const
{
    return IsInPreallocatedBlock(instanceID) || m_InstanceIDToIdentifier.count(instanceID) != 0;
}

void Remapper::SetInstanceID(const SerializedObjectIdentifier& identifier, int instanceID)
{
    RemoveInstanceID(instanceID);
    IdentifierToInstanceID::iterator previous = m_IdentifierToInstanceID.find(identifier);
    if (previous != m_IdentifierToInstanceID.end())
    {
        m_InstanceIDToIdentifier.erase(previous->second);
        m_IdentifierToInstanceID.erase(previous);
    }
    m_IdentifierToInstanceID.emplace(identifier, instanceID);
    m_InstanceIDToIdentifier.emplace(instanceID, identifier);
    RaiseHighestInstanceID(instanceID);
}

void Remapper::RemoveInstanceID(int instanceID)
{
    InstanceIDToIdentifier::iterator found = m_InstanceIDToIdentifier.find(instanceID);
    if (found == m_InstanceIDToIdentifier.end())
        return;
    m_IdentifierToInstanceID.erase(found->second);
    m_InstanceIDToIdentifier.erase(found);
}

void Remapper::RemoveCompleteSerializedFileIndex(int serializedFileIndex, std::vector<int>* removed)
{
    SerializedObjectIdentifier first;
    first.serializedFileIndex = serializedFileIndex;
    first.localIdentifierInFile = std::numeric_limits<int>::min();
    IdentifierToInstanceID::iterator i = m_IdentifierToInstanceID.lower_bound(first);
    while (i != m_IdentifierToInstanceID.end() && i->first.serializedFileIndex == serializedFileIndex)
    {
        InstanceIDToIdentifier::iterator reverse = m_InstanceIDToIdentifier.find(i->second);
        if (reverse != m_InstanceIDToIdentifier.end())
        {
            if (reverse->second.serializedFileIndex != serializedFileIndex)
                VELTO_REPORT("i->first.serializedFileIndex != serializedFileIndex", kLogModeInternalError, 0);
            m_InstanceIDToIdentifier.erase(reverse);
        }
        if (removed != nullptr)
            removed->push_back(i->second);
        i = m_IdentifierToInstanceID.erase(i);
    }
}

void Remapper::GetInstanceIDsOfFile(int serializedFileIndex, std::vector<int>& out) const
{
    SerializedObjectIdentifier first;
    first.serializedFileIndex = serializedFileIndex;
    first.localIdentifierInFile = std::numeric_limits<int>::min();
    for (IdentifierToInstanceID::const_iterator i = m_IdentifierToInstanceID.lower_bound(first);
         i != m_IdentifierToInstanceID.end() && i->first.serializedFileIndex == serializedFileIndex; ++i)
        out.push_back(i->second);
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
    RaiseHighestInstanceID(lastInstanceID);
}

void Remapper::ClearPreallocatedBlock()
{
    m_BlockFileIndex = -1;
    m_BlockFirst = 0;
    m_BlockLast = 0;
}
