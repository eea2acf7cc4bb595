#pragma once
// The end of the loaded level when a new one replaces it: every scene game
// object not kept across loads, then the level managers.

#include <set>

/// Resolves the kept list (dropping the IDs of objects that are gone) and
/// returns every kept object with everything it references.
std::set<int> CollectKeptObjects();

/// The game objects in the scene (not assets) whose IDs are not in kept.
void CollectSceneGameObjects(const std::set<int>& kept, std::set<int>& out);

/// Destroys the scene's game objects outside kept (roots first, so children
/// go with them), the level managers, runs the level-destroyed callbacks and
/// prints the time it took.
void DestroyPreviousLevel(const std::set<int>& kept);
