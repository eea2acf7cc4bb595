/*
 * Builds the bundle folders by joining paths alone, while the two sandbox folders are created if
 * needed before their path is returned.
 */
#include "Runtime/core/utilities/DataFolders.h"

#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/core/utilities/PathNameUtility.h"

namespace
{
std::string ExistingFolder(const std::string& folder)
{
    // Creation is requested on every call, not just the first.
    return CreateDirectoryRecursive(folder) ? folder : std::string();
}
} // namespace

std::string GetDataFolder()
{
    return JoinPath(GetApplicationBundlePath(), "Data");
}

std::string GetStreamingAssetsFolder()
{
    return JoinPath(GetDataFolder(), "Raw");
}

std::string GetPersistentDataFolder()
{
    return ExistingFolder(GetDocumentsFolder());
}

std::string GetTemporaryCacheFolder()
{
    return ExistingFolder(GetCachesFolder());
}
