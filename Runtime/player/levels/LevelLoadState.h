#pragma once
// Which level is loaded and which objects survive the next level load. One
// state per process, reset at player start-up; main thread only.

#include "Runtime/core/memory/dynamic_array.h"

#include <string>

class Object;

struct LevelLoadState
{
    /// The build-settings index of the loaded level; -1 for a streamed level
    /// and before the first load completes.
    int levelIndex = -1;
    /// Instance IDs kept across loads, in the order they were added.
    dynamic_array<int> keptObjects{kMemDynamicArray};
    /// The loaded level came from a streamed file.
    bool streamed = false;
    /// The loaded streamed level's name.
    std::string streamedLevelName;
    /// The streamed level whose files were resolved last; it becomes the
    /// loaded name only when its load completes, so the name never runs ahead
    /// of the level actually loaded.
    std::string pendingStreamedLevelName;
};

LevelLoadState& GetLevelLoadState();

/// Start-up: the level index, an empty kept list, no streamed level.
void ResetLevelLoadState(int levelIndex);

/// Keeps the object (and what it references) alive through later level
/// loads. Null is recorded as instance ID 0, which never resolves.
void KeepObjectAcrossLoads(Object* object);
/// The script API's name for KeepObjectAcrossLoads.
inline void MarkDontDestroyOnLoad(Object* object)
{
    KeepObjectAcrossLoads(object);
}

/// Whether the preload manager has a level operation queued or running.
bool IsLoadingLevel();
/// The loaded level's build index (-1 for a streamed level or none yet).
int GetLoadedLevel();
/// The build-settings name of the loaded level, the stream's name for a
/// streamed level, else empty.
std::string GetLoadedLevelName();
