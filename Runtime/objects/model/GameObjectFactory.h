#pragma once
// Game objects and components made from code for the script API: a new game
// object with its Transform, and a component added by class name.

#include "Runtime/objects/model/Object.h"

class GameObject;

/// An active game object holding one Transform; a null name gives "New Game Object".
GameObject* CreateGameObjectWithTransform(const char* name);

/// Adds the component named className through the component services and
/// returns its managed wrapper (null without a scripting runtime). A failure is
/// reported with the services' text and the game object, and gives null.
ScriptingObjectPtr AddComponentByNameForScript(GameObject& gameObject, const char* className);
