/*
 * Resolves a level request to file names by trying the candidates in order: the streamed level's
 * file, then the data file from the build settings. A candidate counts only if the persistent
 * manager can open it, so even asking about availability may open a file.
 */
#include "Runtime/player/levels/LevelFiles.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/serialize/PersistentManager.h"
#include "Runtime/player/levels/LevelLoadState.h"
#include "Runtime/player/managers/BuildSettings.h"

namespace
{
std::string StreamedLevelFile(const std::string& name)
{
    return "BuildPlayer-" + name;
}

/// Opens the file when it is not open yet: on disk, or an in-memory source.
bool CanOpenSerializedFile(const std::string& path)
{
    PersistentManager* manager = GetPersistentManager();
    return manager != nullptr && !path.empty() && manager->GetSerializedFile(path) != nullptr;
}
} // namespace

bool IsStreamedLevelAvailable(const std::string& name)
{
    return CanOpenSerializedFile(StreamedLevelFile(name));
}

bool ResolveLevelFiles(const std::string& name, int index, std::string& levelFile, std::string& sharedAssetsFile,
                       int& outIndex)
{
    // Reset first, so the failure path needs no cleanup of its own.
    levelFile.clear();
    sharedAssetsFile.clear();
    outIndex = -1;

    // A caller that gives a build index skips the streamed lookup, even if a streamed level has
    // that name.
    if (index == -1 && IsStreamedLevelAvailable(name))
    {
        levelFile = StreamedLevelFile(name);
        sharedAssetsFile = levelFile + ".sharedAssets";
        // The caller gets only index -1 back, so the name is left here for IntegrateSingleLevel to
        // pick up.
        GetLevelLoadState().pendingStreamedLevelName = name;
        return true;
    }

    const BuildSettings* settings = GetBuildSettingsPtr();
    if (index == -1 && settings != nullptr)
        index = settings->GetLevelIndex(name);

    // Without build settings the name stays empty, which CanOpenSerializedFile rejects, so the
    // request ends in the error below.
    const std::string dataFile = settings != nullptr ? settings->GetLevelFileName(index) : std::string();
    if (CanOpenSerializedFile(dataFile))
    {
        levelFile = dataFile;
        outIndex = index;
        // Index 2 gives "sharedassets2.assets". Only the data file was checked; this name is
        // returned without trying to open it.
        sharedAssetsFile = FormatString("sharedassets%d.assets", index);
        return true;
    }

    ErrorString(FormatString("Level '%s' (%d) couldn't be loaded because it has not been added to the build "
                             "settings.\nTo add a level to the build settings use the menu File->Build Settings...",
                             name.c_str(), index));
    return false;
}
