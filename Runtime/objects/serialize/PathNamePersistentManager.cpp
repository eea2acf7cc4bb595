#include "Runtime/objects/serialize/PathNamePersistentManager.h"

#include "Runtime/core/utilities/WordUtility.h"

PathNamePersistentManager::PathNamePersistentManager(TransferInstructionFlags options, size_t cachedBlockCount)
    : PersistentManager(options, cachedBlockCount)
{
}

int PathNamePersistentManager::FindOrAddPath(const std::string& path, bool create)
{
    MainLock lock(*this);
    // Loads ask for one file's objects one after another: the same name as
    // last time needs no lower-casing and no search.
    if (m_LastIndex >= 0 && path == m_LastPath)
        return m_LastIndex;
    std::string key = ToLower(path);
    std::map<std::string, int>::const_iterator found = m_PathToIndex.find(key);
    if (found != m_PathToIndex.end())
        return Remember(path, found->second);
    if (!create)
        return -1;
    const int index = static_cast<int>(m_Paths.size());
    m_Paths.push_back(path);
    m_PathToIndex.emplace(std::move(key), index);
    AddStreamSlot();
    return Remember(path, index);
}

int PathNamePersistentManager::Remember(const std::string& path, int index)
{
    m_LastPath = path;
    m_LastIndex = index;
    return index;
}

std::string PathNamePersistentManager::GetPathAt(int index)
{
    MainLock lock(*this);
    if (index < 0 || index >= static_cast<int>(m_Paths.size()))
        return std::string();
    return m_Paths[static_cast<size_t>(index)];
}
