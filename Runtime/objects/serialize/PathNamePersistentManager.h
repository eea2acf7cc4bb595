#pragma once
// The persistent manager of the player: it keeps the path names in memory.
// Names are looked up ignoring case; the form kept is the first one seen.

#include "Runtime/objects/serialize/PersistentManager.h"

#include <map>
#include <string>
#include <vector>

class PathNamePersistentManager : public PersistentManager
{
public:
    PathNamePersistentManager(TransferInstructionFlags options, size_t cachedBlockCount);

    int FindOrAddPath(const std::string& path, bool create) override;
    std::string GetPathAt(int index) override;

private:
    /// Keeps the name as given as the last one found; returns index.
    int Remember(const std::string& path, int index);

    /// Lower-cased path -> index.
    std::map<std::string, int> m_PathToIndex;
    std::vector<std::string> m_Paths;
    /// The name last looked up, as given, and its index (-1: none yet).
    std::string m_LastPath;
    int m_LastIndex = -1;
};
