/*
 * Answers calls that scripts make on a component, mostly by finding its game object and acting on
 * that. Active state, tag, messages and component searches therefore concern the whole game
 * object, not the one component. The shortcut getters are generated from a table: one template
 * instance per index, registered under a name built from the same index. When the game object
 * cannot be reached, the calls return null, 0 or nothing.
 */
#include "Runtime/bindings/objects/VeltoEngineComponent.h"

#include "Runtime/Mono/messages/ComponentSearch.h"
#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/messages/ScriptMessages.h"
#include "Runtime/Mono/messages/ScriptingGameObjectAccess.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/objects/model/GameObject.h"

#include <array>
#include <string>
#include <utility>

namespace
{
// The table index is a template argument because an internal call is a plain function pointer and
// cannot carry data. Each index thus becomes a function of its own.
template <int Index>
MonoObject* Component_GetShortcut(ScriptingRaise& raise, MonoObject* self)
{
    GameObject* gameObject = GetComponentGameObjectOrThrow(self, raise);
    if (gameObject == nullptr)
        return nullptr;
    // The shortcut entry says what to look for, and the find runs anew at each call; no result is
    // cached here.
    return ObjectToScriptingObject(FindShortcutComponent(*gameObject, GetComponentShortcut(Index)));
}

MonoObject* Component_InternalGetGameObject(ScriptingRaise& raise, MonoObject* self)
{
    // Needs the component itself and not just its game object, so that a component attached to
    // nothing can be told from a dead wrapper: only the latter raises here.
    Component* component = ScriptingObjectToObjectOrThrow<Component>(self, raise);
    return component != nullptr ? ObjectToScriptingObject(component->GetGameObjectPtr()) : nullptr;
}

MonoObject* Component_GetComponent(ScriptingRaise& raise, MonoObject* self, MonoReflectionType* type)
{
    GameObject* gameObject = GetComponentGameObjectOrThrow(self, raise);
    return gameObject != nullptr ? ScriptingGetComponentOfType(*gameObject, type, raise) : nullptr;
}

MonoArray* Component_GetComponents(ScriptingRaise& raise, MonoObject* self, MonoReflectionType* type)
{
    GameObject* gameObject = GetComponentGameObjectOrThrow(self, raise);
    // The same search as in GetComponentsWithCorrectReturnType, with the same flags except the
    // first, which is false here and true there.
    return gameObject != nullptr ? ScriptingGetComponentsOfType(*gameObject, type, false, false, true, false)
                                 : nullptr;
}

MonoArray* Component_GetComponentsWithCorrectReturnType(ScriptingRaise& raise, MonoObject* self,
                                                        MonoReflectionType* type)
{
    GameObject* gameObject = GetComponentGameObjectOrThrow(self, raise);
    return gameObject != nullptr ? ScriptingGetComponentsOfType(*gameObject, type, true, false, true, false)
                                 : nullptr;
}

MonoBoolean Component_get_active(ScriptingRaise& raise, MonoObject* self)
{
    Component* component = ScriptingObjectToObjectOrThrow<Component>(self, raise);
    // A component without a game object reads as inactive and raises nothing at this step.
    GameObject* gameObject = component != nullptr ? component->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr && gameObject->IsActive() ? 1 : 0;
}

void Component_set_active(ScriptingRaise& raise, MonoObject* self, MonoBoolean value)
{
    GameObject* gameObject = GetComponentGameObjectOrThrow(self, raise);
    if (gameObject == nullptr)
        return;
    // Switches the whole game object, so the other components on it are affected as well.
    if (value)
        gameObject->Activate();
    else
        gameObject->Deactivate(0);
}

MonoString* Component_get_tag(ScriptingRaise& raise, MonoObject* self)
{
    GameObject* gameObject = GetComponentGameObjectOrThrow(self, raise);
    return gameObject != nullptr ? GameObjectTagToScriptingString(*gameObject, raise) : nullptr;
}

void Component_set_tag(ScriptingRaise& raise, MonoObject* self, MonoString* value)
{
    GameObject* gameObject = GetComponentGameObjectOrThrow(self, raise);
    if (gameObject == nullptr)
        return;
    const int tag = ScriptingTagNameToTag(value, raise);
    // -1 marks a name that gave no tag and must be caught before the cast, as it would turn into
    // 65535 in the 16-bit tag.
    if (tag != -1)
        gameObject->SetTag(static_cast<std::uint16_t>(tag));
}

// Compares tag numbers and not strings. The name is resolved first, so a name without a tag
// returns 0 before the component is even looked at.
MonoBoolean Component_CompareTag(ScriptingRaise& raise, MonoObject* self, MonoString* tagName)
{
    const int tag = ScriptingTagNameToTag(tagName, raise);
    if (tag == -1)
        return 0;
    GameObject* gameObject = GetComponentGameObjectOrThrow(self, raise);
    // The tag is known not to be -1 here, so the comparison is between two real tag numbers.
    return gameObject != nullptr && gameObject->GetTag() == tag ? 1 : 0;
}

// One body serves three script calls; the template argument picks the walk, giving each registered
// call a function pointer of its own.
template <ScriptMessageWalk Walk>
void Component_SendMessage(ScriptingRaise& raise, MonoObject* self, MonoString* methodName, MonoObject* value,
                           int options)
{
    GameObject* gameObject = GetComponentGameObjectOrThrow(self, raise);
    if (gameObject == nullptr)
        return;
    // Kept in a local so that the character pointer passed below stays valid until the message has
    // been delivered.
    const std::string name = ScriptingStringToStdString(methodName);
    SendScriptMessageWithOptions(Walk, *gameObject, name.c_str(), value, options);
}

// Expands the index sequence at compile time into one getter per shortcut, with element i serving
// table index i.
template <size_t... Indices>
std::array<InternalCallFunction, kComponentShortcutCount> MakeComponentShortcutGetters(std::index_sequence<Indices...>)
{
    return {{InternalCall<&Component_GetShortcut<static_cast<int>(Indices)>>()...}};
}

/// The full names live as long as the program: the runtime keeps them.
const std::array<std::string, kComponentShortcutCount>& ComponentShortcutNames()
{
    // Built once, on first use, by the lambda called on the spot. The array is const afterwards,
    // so the character pointers handed to the registrar do not change.
    static const std::array<std::string, kComponentShortcutCount> names = [] {
        std::array<std::string, kComponentShortcutCount> made;
        // Entry 0 is named by hand and its getterName is not read; the loop starts at 1 for that
        // reason.
        made[0] = "VeltoEngine.Component::InternalGetTransform";
        for (int i = 1; i < kComponentShortcutCount; ++i)
            made[static_cast<size_t>(i)] = std::string("VeltoEngine.Component::") + GetComponentShortcut(i).getterName;
        return made;
    }();
    return names;
}
} // namespace

// Registers the generated shortcut getters first, then the calls written out by hand.
void RegisterComponentInternalCalls(InternalCallRegistrar registrar)
{
    // This array may be local, since the registrar is given the function pointers by value; only
    // the names need static storage.
    const auto getters = MakeComponentShortcutGetters(std::make_index_sequence<kComponentShortcutCount>());
    // Names and getters are paired by index, so both must keep the order of the shortcut table.
    for (int i = 0; i < kComponentShortcutCount; ++i)
        registrar(ComponentShortcutNames()[static_cast<size_t>(i)].c_str(), getters[static_cast<size_t>(i)]);
    registrar("VeltoEngine.Component::InternalGetGameObject", InternalCall<&Component_InternalGetGameObject>());
    registrar("VeltoEngine.Component::GetComponent", InternalCall<&Component_GetComponent>());
    registrar("VeltoEngine.Component::GetComponents", InternalCall<&Component_GetComponents>());
    registrar("VeltoEngine.Component::GetComponentsWithCorrectReturnType",
              InternalCall<&Component_GetComponentsWithCorrectReturnType>());
    registrar("VeltoEngine.Component::get_active", InternalCall<&Component_get_active>());
    registrar("VeltoEngine.Component::set_active", InternalCall<&Component_set_active>());
    registrar("VeltoEngine.Component::get_tag", InternalCall<&Component_get_tag>());
    registrar("VeltoEngine.Component::set_tag", InternalCall<&Component_set_tag>());
    registrar("VeltoEngine.Component::CompareTag", InternalCall<&Component_CompareTag>());
    registrar("VeltoEngine.Component::SendMessageUpwards",
              InternalCall<&Component_SendMessage<kScriptMessageUpwards>>());
    registrar("VeltoEngine.Component::SendMessage", InternalCall<&Component_SendMessage<kScriptMessageToGameObject>>());
    registrar("VeltoEngine.Component::BroadcastMessage",
              InternalCall<&Component_SendMessage<kScriptMessageBroadcast>>());
}
