/*
 * Scans the game objects in memory, scene and asset alike, to find one by name or to list the
 * names.
 */
#include "Runtime/player/levels/tests/GameObjectLookup.h"

#include "Runtime/objects/model/GameObject.h"

#include <algorithm>

GameObject* FindGameObjectNamed(const std::string& name)
{
    std::vector<Object*> gameObjects;
    Object::FindObjectsOfClass(ClassID(GameObject), &gameObjects, false);
    // With duplicate names, the first in the search's order is returned.
    for (Object* object : gameObjects)
        if (name == object->GetName())
            return static_cast<GameObject*>(object);
    return nullptr;
}

std::vector<std::string> LoadedGameObjectNames()
{
    std::vector<Object*> gameObjects;
    Object::FindObjectsOfClass(ClassID(GameObject), &gameObjects, false);
    std::vector<std::string> names;
    for (Object* object : gameObjects)
        names.push_back(object->GetName());
    // Sorting makes the list comparable with a literal one; duplicates stay.
    std::sort(names.begin(), names.end());
    return names;
}
