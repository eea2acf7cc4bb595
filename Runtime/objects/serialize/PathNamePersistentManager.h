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
    /// Lower-cased path -> index.
    std::map<std::string, int> m_PathToIndex;
    std::vector<std::string> m_Paths;
};
