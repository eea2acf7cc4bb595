#pragma once
// The main-thread end of a level load, run by the preload manager's level
// operation once its loading thread has read the level's objects into the
// awake queue: a single load replaces the current level (keeping the objects
// kept across loads), an additive load joins it, the first level comes from
// the main data file.

#include <string>

class AwakeQueue;

/// A single (non-additive) load of the level of that build index (-1 for a
/// streamed level) from levelFile.
void IntegrateSingleLevel(int levelIndex, const std::string& levelFile, AwakeQueue& loadedObjects);
void IntegrateAdditiveLevel(const std::string& levelFile, AwakeQueue& loadedObjects);
/// The first level, from the main data file.
void IntegrateFirstLevel(AwakeQueue& loadedObjects);

/// Closes the level file when it was read from disk, then awakes every loaded object.
void IntegrateLevelFile(const std::string& levelFile, AwakeQueue& loadedObjects);
/// What follows a single load: unused assets unloaded at once, caches of the
/// text, rendering and scripting subsystems dropped, physics awoken again,
/// the after-load delayed calls, the quality level applied again.
void AfterLevelLoadCleanup();
/// Finds the loaded lightmap settings among the loaded objects, merges their
/// lightmaps into the current ones and destroys them.
void MergeLevelLightmaps(AwakeQueue& loadedObjects);
