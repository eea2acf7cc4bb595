#pragma once
// What the internal calls of Component and GameObject share: the game object
// of a component wrapper, tags by name, and the component shortcuts
// (transform, rigidbody, camera...). Failures are recorded in the call's
// ScriptingRaise; the callers return at once when one is.

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/Mono/runtime/ScriptingExceptions.h"

#include <string>

class Component;
class GameObject;

/// The game object of a component wrapper. A dead or unbound component
/// raises NullReferenceException, a component without game object
/// VeltoException "The component is not attached to any game object!".
GameObject* GetComponentGameObjectOrThrow(MonoObject* component, ScriptingRaise& raise);

/// The tag number of a managed tag name; an undefined name raises
/// VeltoException "Tag: %s is not defined!" and gives -1.
int ScriptingTagNameToTag(MonoString* tagName, ScriptingRaise& raise);
/// The tag name as a managed string; a number without a name raises
/// VeltoException "GameObject has undefined tag!".
MonoString* GameObjectTagToScriptingString(GameObject& gameObject, ScriptingRaise& raise);

/// The component shortcuts of Component and GameObject, in registration order.
struct ComponentShortcut
{
    /// The property getter, "get_rigidbody"; the transform's has its own names.
    const char* getterName;
    int classID;
    /// Only this class, not classes derived from it.
    bool exactClass;
};
constexpr int kComponentShortcutCount = 18;
/// Entry 0 is the transform.
const ComponentShortcut& GetComponentShortcut(int index);
/// The first component the shortcut names; null when there is none.
Component* FindShortcutComponent(GameObject& gameObject, const ComponentShortcut& shortcut);
