#pragma once
// Finding the game objects in memory by name, for tests that look at what a
// level load left behind.

#include <string>
#include <vector>

class GameObject;

/// A scene or asset game object of that name; null when none.
GameObject* FindGameObjectNamed(const std::string& name);
/// Names of the game objects in memory, sorted.
std::vector<std::string> LoadedGameObjectNames();
