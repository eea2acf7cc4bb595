#pragma once
// Adding components at run time under the component rules, and making game
// objects with components. Every component the engine or a script adds goes
// through AddComponent: it checks the fixed rules (requirements, conflicts,
// single instances), the rules scripts declare, and adds what the requested
// class needs first. Main thread only.

#include "Runtime/player/components/ComponentScriptingInterface.h"

#include <string>
#include <vector>

class Component;
class GameObject;
class Object;

/// False when the game object already holds a component derived from the class
/// and the class may not appear twice; otherwise true exactly when nothing on
/// the game object conflicts with it.
bool CanAddComponentOfClass(GameObject& gameObject, int classID);

/// The new component, or null with the refusal in error (written only on
/// refusal, when given). scriptClass is the managed class for a script
/// behaviour (class 114), null otherwise. All checks finish before the first
/// component is made; required components are made (and awake) first.
Component* AddComponent(GameObject& gameObject, int classID, ScriptingClassPtr scriptClass, std::string* error);
/// An engine class by name ("VeltoEngine." in front is dropped), else a script class.
Component* AddComponentByName(GameObject& gameObject, const char* className, std::string* error);
/// Adds each name in turn up to a null name; each refusal is logged and the next name tried.
void AddComponentsByName(GameObject& gameObject, const char* firstName, ...);
void AddComponentsByName(GameObject& gameObject, const std::vector<const char*>& classNames);

/// Makes one component and attaches it: created, attached, bound to its script,
/// then reset and awakened (mode 4) once. Null with the reason in error.
Component* CreateAndAttachComponent(GameObject& gameObject, int classID, ScriptingClassPtr scriptClass,
                                    std::string* error);

/// A new active game object with the components named by the null-terminated list.
GameObject* MakeGameObject(const char* name, const char* firstComponentName, ...);
GameObject* MakeGameObject(const char* name, const std::vector<const char*>& componentNames);
/// The hide flags set first; activated only when activate is 1.
GameObject* MakeGameObjectWithFlags(const char* name, int activate, int hideFlags, const char* firstComponentName,
                                    ...);
GameObject* MakeGameObjectWithFlags(const char* name, int activate, int hideFlags,
                                    const std::vector<const char*>& componentNames);

/// Finishes an object that bindings made natively for a managed constructor.
void InitializeCreatedObject(Object& object);

/// The component's managed class (its script class for a script behaviour, else
/// the class registered for its class ID) is klass or derives from it.
bool ComponentIsOfScriptingClass(Component& component, ScriptingClassPtr klass);
