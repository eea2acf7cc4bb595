#pragma once
// Components of a game object found by a managed type or by a name. A managed
// type stands either for an engine class (VeltoEngine.Collider), matched
// against the class IDs of the component list, or for a script class or
// interface, matched against the script classes of the script behaviours.
// Main thread only.

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/Mono/runtime/ScriptingExceptions.h"
#include "Runtime/core/memory/dynamic_array.h"

#include <string>

class Component;
class GameObject;

/// What a managed type is searched as: an engine class ID, or else a script
/// class (or interface).
struct ComponentSearchType
{
    int classID = -1;
    MonoClass* scriptClass = nullptr;

    bool IsEngineClass() const { return classID >= 0; }
};

/// The engine class ID when the scripting manager maps the class to one, else the class itself.
ComponentSearchType ResolveSearchType(MonoClass* klass);

/// Transform, Animation and Camera match only exactly; other engine classes also by derivation.
bool ComponentClassMatches(int entryClassID, int searchClassID);

/// The first entry matching the type; the activity test only without includeInactive.
Component* FindFirstEngineComponent(GameObject& gameObject, bool includeInactive, int classID);
Component* FindFirstScriptComponent(GameObject& gameObject, bool includeInactive, MonoClass* scriptClass);
Component* FindFirstComponentOfSearchType(GameObject& gameObject, bool includeInactive,
                                          const ComponentSearchType& type);

using ComponentSearchList = dynamic_array<Component*>;

/// Appends every match of the game object in component-list order.
void CollectEngineComponents(GameObject& gameObject, bool includeInactive, int classID, ComponentSearchList& out);
void CollectScriptComponents(GameObject& gameObject, bool includeInactive, MonoClass* scriptClass,
                             ComponentSearchList& out);
/// The game object, then its descendants depth first in child order. An
/// inactive game object is left out itself; its subtree is still walked.
void CollectEngineComponentsInChildren(GameObject& gameObject, bool includeInactive, int classID,
                                       ComponentSearchList& out);
void CollectScriptComponentsInChildren(GameObject& gameObject, bool includeInactive, MonoClass* scriptClass,
                                       ComponentSearchList& out);
/// The game object, then each ancestor, nearest first.
void CollectEngineComponentsInParents(GameObject& gameObject, bool includeInactive, int classID,
                                      ComponentSearchList& out);
void CollectScriptComponentsInParents(GameObject& gameObject, bool includeInactive, MonoClass* scriptClass,
                                      ComponentSearchList& out);

/// The wrapper of the first component of the type, or null. A null type is
/// refused with ArgumentException "Type cannot be null." in raise.
MonoObject* ScriptingGetComponentOfType(GameObject& gameObject, MonoReflectionType* type, ScriptingRaise& raise);
/// The wrappers of every component of the type, as an array of the type's
/// class (typedArray) or of Component. A null type gives an empty array of
/// Component either way (a typed array would have no element class).
MonoArray* ScriptingGetComponentsOfType(GameObject& gameObject, MonoReflectionType* type, bool typedArray,
                                        bool recursive, bool includeInactive, bool upwards);
/// An engine component class of that name first, else a script class of
/// that name (a registered script, else a script behaviour's full class
/// name); the managed instance found, or null.
MonoObject* ScriptingGetComponentByName(GameObject& gameObject, const std::string& name);
