/*
 * Holds the process-wide record of the loaded level in a function-local static and answers queries
 * from it, except for loading progress, which comes from the preload manager.
 */
#include "Runtime/player/levels/LevelLoadState.h"

#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/streaming/PreloadManager.h"
#include "Runtime/player/managers/BuildSettings.h"

LevelLoadState& GetLevelLoadState()
{
    static LevelLoadState state;
    return state;
}

void ResetLevelLoadState(int levelIndex)
{
    LevelLoadState& state = GetLevelLoadState();
    state.levelIndex = levelIndex;
    state.keptObjects.clear_dealloc();
    state.streamed = false;
    state.streamedLevelName.clear();
    state.pendingStreamedLevelName.clear();
}

void KeepObjectAcrossLoads(Object* object)
{
    // The ID is stored rather than the pointer, so an object destroyed later fails its lookup
    // instead of leaving a dangling pointer.
    GetLevelLoadState().keptObjects.push_back(object != nullptr ? object->GetInstanceID() : 0);
}

bool IsLoadingLevel()
{
    return GetPreloadManager().IsLoadingOrQueued();
}

int GetLoadedLevel()
{
    return GetLevelLoadState().levelIndex;
}

std::string GetLoadedLevelName()
{
    const LevelLoadState& state = GetLevelLoadState();
    // A build index takes precedence over the streamed flag.
    if (state.levelIndex >= 0)
    {
        const BuildSettings* settings = GetBuildSettingsPtr();
        return settings != nullptr ? settings->GetLevelName(state.levelIndex) : std::string();
    }
    if (state.streamed)
        return state.streamedLevelName;
    return std::string();
}
