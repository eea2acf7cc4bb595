/*
 * Carries out the managed GameObject calls on native game objects and turns the results back into
 * wrappers, strings, arrays or plain values. Handlers that work on an instance resolve their
 * wrapper through SelfGameObject; when that gives null, the exception is already recorded in the
 * ScriptingRaise, and the handler returns null, 0 or nothing. Tag calls first translate the name
 * to a number, where -1 means that no tag was found. The component shortcuts share one template,
 * stamped out once per table index. RegisterGameObjectInternalCalls ties the handlers to the names
 * under which the managed side declares them.
 */
#include "Runtime/bindings/objects/VeltoEngineGameObject.h"

#include "Runtime/Mono/messages/ComponentSearch.h"
#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/scripts/MonoScript.h"
#include "Runtime/Mono/messages/ScriptMessages.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/messages/ScriptingGameObjectAccess.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/core/memory/ScriptObjectRequest.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/player/components/AddComponent.h"
#include "Runtime/player/components/GameObjectQueries.h"
#include "Runtime/player/components/PrimitiveObjects.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Control comes back to the caller even when an exception was raised, so a null result has to be
// tested before the game object is used.
GameObject* SelfGameObject(MonoObject* self, ScriptingRaise& raise)
{
    return ScriptingObjectToObjectOrThrow<GameObject>(self, raise);
}

/// A refused component is logged (plain log type) against the game object
/// while it still exists.
MonoObject* ReportAddComponentFailure(const std::string& error, int gameObjectID)
{
    // The game object is looked up again by ID because a pointer kept from before the failed add
    // could not tell whether the object is still there. If it is gone, the message is logged with
    // 0 instead of a stale ID.
    const int contextID = Object::FindObjectByInstanceID(gameObjectID) != nullptr ? gameObjectID : 0;
    VELTO_REPORT(error.c_str(), kLogModeLog, contextID);
    return nullptr;
}

/// A script class (MonoBehaviour or derived) is added as a script behaviour,
/// with a script asset made for it when none is registered; any other class
/// as the engine class of its name.
MonoObject* AddComponentByTypeFromScript(GameObject& gameObject, MonoReflectionType* type)
{
    ScriptingManager* scripting = GetScriptingManagerPtr();
    // A missing manager, a null type and a type without a known class all end in a null class, and
    // the function then returns null without logging anything.
    MonoClass* klass =
        scripting != nullptr && type != nullptr ? scripting->GetClassCache().LookupClassMapByReflectionType(type)
                                                : nullptr;
    if (klass == nullptr)
        return nullptr;
    // Taken before the add, because the failure report must not touch the game object, which may
    // no longer exist by then.
    const int gameObjectID = gameObject.GetInstanceID();
    std::string error;
    Component* added = nullptr;
    // When this class is not available, the script branch is skipped and the type is looked up by
    // name like an engine class.
    MonoClass* behaviourClass = scripting->ClassIDToScriptingClass(ClassID(MonoBehaviour));
    if (behaviourClass != nullptr && ScriptingClassIsSubclassOf(klass, behaviourClass))
    {
        MonoManager* manager = GetMonoManagerPtr();
        // This has to come before AddComponent, which is handed only the class and not a script. A
        // class that already has a runtime script keeps it, so adding the same behaviour to many
        // objects does not make a new script each time.
        if (manager != nullptr && manager->FindRuntimeScriptByClass(klass) == nullptr)
            CreateMonoScriptForClass(klass);
        added = AddComponent(gameObject, ClassID(MonoBehaviour), klass, &error);
    }
    else
    {
        // Engine classes are matched by name alone. A plain managed class called Foo has no class
        // ID, gets -1, and ends in the message that class 'Foo' doesn't exist; otherwise
        // AddComponent fills in the error text itself.
        const char* name = GetScriptingClassName(klass);
        const int classID = Object::GetClassIDByName(name);
        if (classID == -1)
            error = FormatString("Can't add component because class '%s' doesn't exist!", name);
        else
            added = AddComponent(gameObject, classID, nullptr, &error);
    }
    // Both branches meet here: a null component means failure, and the error holds whatever text
    // the branch that ran left in it.
    if (added == nullptr)
        return ReportAddComponentFailure(error, gameObjectID);
    return ObjectToScriptingObject(added);
}

// Keeps the order of the input, so element i wraps gameObjects[i]. An empty input asks for an
// array of length 0, which lets a script loop over the result without a null test.
MonoArray* GameObjectsToScriptingArray(const std::vector<GameObject*>& gameObjects)
{
    // Bound wrappers stay where they are: made first, then stored.
    for (GameObject* gameObject : gameObjects)
        ObjectToScriptingObject(gameObject);
    ScriptingManager* scripting = GetScriptingManagerPtr();
    MonoClass* gameObjectClass =
        scripting != nullptr ? scripting->ClassIDToScriptingClass(ClassID(GameObject)) : nullptr;
    MonoArray* array = CreateScriptingArray(gameObjectClass, gameObjects.size());
    for (size_t i = 0; i < gameObjects.size(); ++i)
        SetScriptingArrayElementObject(array, i, ObjectToScriptingObject(gameObjects[i]));
    return array;
}

// A static call without a wrapper to resolve, so nothing is raised here; the type number reaches
// CreatePrimitive unchanged.
MonoObject* GameObject_CreatePrimitive(ScriptingRaise&, int type)
{
    return ObjectToScriptingObject(CreatePrimitive(type));
}

// The raise is passed on to the search as well, so an exception can come from the type argument
// and not just from a dead wrapper.
MonoObject* GameObject_GetComponent(ScriptingRaise& raise, MonoObject* self, MonoReflectionType* type)
{
    GameObject* gameObject = SelfGameObject(self, raise);
    return gameObject != nullptr ? ScriptingGetComponentOfType(*gameObject, type, raise) : nullptr;
}

// Unlike the search by type, the name lookup gets no raise: the only exception set here is the one
// for the wrapper.
MonoObject* GameObject_GetComponentByName(ScriptingRaise& raise, MonoObject* self, MonoString* type)
{
    GameObject* gameObject = SelfGameObject(self, raise);
    return gameObject != nullptr ? ScriptingGetComponentByName(*gameObject, ScriptingStringToStdString(type))
                                 : nullptr;
}

// False is also the answer when the wrapper has no game object, but then an exception is pending
// as well.
MonoBoolean GameObject_get_isStatic(ScriptingRaise& raise, MonoObject* self)
{
    GameObject* gameObject = SelfGameObject(self, raise);
    return gameObject != nullptr && gameObject->IsStatic() ? 1 : 0;
}

// Any nonzero MonoBoolean counts as true; the comparison turns the managed number into a C++ bool.
void GameObject_set_isStatic(ScriptingRaise& raise, MonoObject* self, MonoBoolean value)
{
    if (GameObject* gameObject = SelfGameObject(self, raise))
        gameObject->SetStatic(value != 0);
}

// Has no matching setter among the registered calls, so scripts can only read it.
MonoBoolean GameObject_get_isStaticBatchable(ScriptingRaise& raise, MonoObject* self)
{
    GameObject* gameObject = SelfGameObject(self, raise);
    return gameObject != nullptr && gameObject->IsStaticBatchable() ? 1 : 0;
}

// The four flags share one type and are told apart by position alone. Swapping two of them still
// compiles, so the order must stay in step with the managed declaration and with the call below.
MonoArray* GameObject_GetComponentsInternal(ScriptingRaise& raise, MonoObject* self, MonoReflectionType* type,
                                            MonoBoolean typedArray, MonoBoolean recursive,
                                            MonoBoolean includeInactive, MonoBoolean upwards)
{
    GameObject* gameObject = SelfGameObject(self, raise);
    if (gameObject == nullptr)
        return nullptr;
    return ScriptingGetComponentsOfType(*gameObject, type, typedArray != 0, recursive != 0, includeInactive != 0,
                                        upwards != 0);
}

// The runtime passes only the wrapper, so the function cannot be told at run time which shortcut
// is meant. The index is therefore a template argument, and each table entry gets a function of
// its own.
template <int Index>
MonoObject* GameObject_GetShortcut(ScriptingRaise& raise, MonoObject* self)
{
    GameObject* gameObject = SelfGameObject(self, raise);
    if (gameObject == nullptr)
        return nullptr;
    return ObjectToScriptingObject(FindShortcutComponent(*gameObject, GetComponentShortcut(Index)));
}

// 0 is also a valid layer number, so the returned value alone does not tell a failed call from a
// game object on layer 0; the pending exception does.
int GameObject_get_layer(ScriptingRaise& raise, MonoObject* self)
{
    GameObject* gameObject = SelfGameObject(self, raise);
    return gameObject != nullptr ? static_cast<int>(gameObject->GetLayer()) : 0;
}

void GameObject_set_layer(ScriptingRaise& raise, MonoObject* self, int value)
{
    if (GameObject* gameObject = SelfGameObject(self, raise))
        gameObject->SetLayer(value);
}

// Serves both get_active and get_activeInHierarchy. It reads IsActive, not the object's own flag,
// which get_activeSelf returns.
MonoBoolean GameObject_get_active(ScriptingRaise& raise, MonoObject* self)
{
    GameObject* gameObject = SelfGameObject(self, raise);
    return gameObject != nullptr && gameObject->IsActive() ? 1 : 0;
}

// Registered twice, as set_active and as SetActive, so a change here affects the property and the
// method alike.
void GameObject_set_active(ScriptingRaise& raise, MonoObject* self, MonoBoolean value)
{
    if (GameObject* gameObject = SelfGameObject(self, raise))
        gameObject->SetActive(value != 0);
}

// Reads just the object's own flag. It can be true while get_active says false, for example when a
// parent is switched off.
MonoBoolean GameObject_get_activeSelf(ScriptingRaise& raise, MonoObject* self)
{
    GameObject* gameObject = SelfGameObject(self, raise);
    return gameObject != nullptr && gameObject->IsSelfActive() ? 1 : 0;
}

void GameObject_SetActiveRecursively(ScriptingRaise& raise, MonoObject* self, MonoBoolean value)
{
    if (GameObject* gameObject = SelfGameObject(self, raise))
        gameObject->SetActiveRecursively(value != 0);
}

// The raise goes along because turning the stored tag number into its name can fail too, not only
// resolving the wrapper.
MonoString* GameObject_get_tag(ScriptingRaise& raise, MonoObject* self)
{
    GameObject* gameObject = SelfGameObject(self, raise);
    return gameObject != nullptr ? GameObjectTagToScriptingString(*gameObject, raise) : nullptr;
}

// The wrapper is resolved first, so a dead game object is reported before a bad tag name.
void GameObject_set_tag(ScriptingRaise& raise, MonoObject* self, MonoString* value)
{
    GameObject* gameObject = SelfGameObject(self, raise);
    if (gameObject == nullptr)
        return;
    const int tag = ScriptingTagNameToTag(value, raise);
    // The test must stand before the cast: -1 as a 16-bit unsigned number would be stored as
    // 65535. An unresolved name leaves the old tag in place.
    if (tag != -1)
        gameObject->SetTag(static_cast<std::uint16_t>(tag));
}

// Here the tag name is resolved before the wrapper, the reverse of set_tag. A bad name ends the
// call at once, so a dead wrapper is not reported on top of it.
MonoBoolean GameObject_CompareTag(ScriptingRaise& raise, MonoObject* self, MonoString* tagName)
{
    const int tag = ScriptingTagNameToTag(tagName, raise);
    if (tag == -1)
        return 0;
    GameObject* gameObject = SelfGameObject(self, raise);
    return gameObject != nullptr && gameObject->GetTag() == tag ? 1 : 0;
}

// Only the tagged list is searched: untagged game objects are never found by tag.
MonoObject* GameObject_FindGameObjectWithTag(ScriptingRaise& raise, MonoString* tagName)
{
    const int tag = ScriptingTagNameToTag(tagName, raise);
    // Catches two cases with one test: -1 for a name that gave no tag, and 0 for the untagged
    // number, which has no list to search.
    if (tag <= 0)
        return nullptr;
    return ObjectToScriptingObject(FindGameObjectWithTag(tag));
}

// Three outcomes: a name without a tag (-1) returns null, the untagged number 0 returns an empty
// array, and a positive tag returns the game objects found.
MonoArray* GameObject_FindGameObjectsWithTag(ScriptingRaise& raise, MonoString* tagName)
{
    const int tag = ScriptingTagNameToTag(tagName, raise);
    if (tag == -1)
        return nullptr;
    // Shared by every call for the whole run; emptied, its room kept.
    static std::vector<GameObject*> found;
    found.clear();
    if (tag != 0)
        FindGameObjectsWithTag(tag, found);
    // The shared list has to be copied into the managed array before returning, since the next
    // call empties it.
    return GameObjectsToScriptingArray(found);
}

// The three message calls differ only in which objects they visit, so the walk is a template
// argument and the managed signature is the same for all of them.
template <ScriptMessageWalk Walk>
void GameObject_SendMessage(ScriptingRaise& raise, MonoObject* self, MonoString* methodName, MonoObject* value,
                            int options)
{
    GameObject* gameObject = SelfGameObject(self, raise);
    if (gameObject == nullptr)
        return;
    // Backs the C string handed to the send call below, so it must stay in scope until that call
    // has returned.
    ScriptingCStringBuffer name;
    SendScriptMessageWithOptions(Walk, *gameObject, ScriptingStringToCString(methodName, name), value, options);
}

// Adds by class name and leaves the lookup to AddComponentByNameForScript; the variant that takes
// a type chooses between script and engine class in this file.
MonoObject* GameObject_AddComponent(ScriptingRaise& raise, MonoObject* self, MonoString* className)
{
    GameObject* gameObject = SelfGameObject(self, raise);
    if (gameObject == nullptr)
        return nullptr;
    // Stays open until the function returns, so the component and its wrapper are both made inside
    // it.
    scriptobjects::RequestScope request;
    // The temporary string lives to the end of this full expression, which keeps the c_str pointer
    // valid for the whole call.
    return static_cast<MonoObject*>(
        AddComponentByNameForScript(*gameObject, ScriptingStringToStdString(className).c_str()));
}

// A null type needs no test here: AddComponentByTypeFromScript turns it into a null result. It
// does not raise, so the only exception comes from the wrapper.
MonoObject* GameObject_Internal_AddComponentWithType(ScriptingRaise& raise, MonoObject* self,
                                                     MonoReflectionType* componentType)
{
    GameObject* gameObject = SelfGameObject(self, raise);
    scriptobjects::RequestScope request;
    return gameObject != nullptr ? AddComponentByTypeFromScript(*gameObject, componentType) : nullptr;
}

// The managed object exists before its native half, so the call returns nothing: it makes the
// native game object and binds it to the wrapper passed in.
void GameObject_Internal_CreateGameObject(ScriptingRaise&, MonoObject* mono, MonoString* name)
{
    scriptobjects::RequestScope request;
    const std::string text = ScriptingStringToStdString(name);
    // A null name is passed on as null and not as an empty string, so the factory can tell no name
    // given from an empty name. The text must outlive the call, which is why it is a local.
    GameObject* gameObject = CreateGameObjectWithTransform(name != nullptr ? text.c_str() : nullptr);
    if (gameObject != nullptr && mono != nullptr)
        BindScriptingWrapper(mono, *gameObject);
}

void GameObject_PlayAnimation(ScriptingRaise&, MonoObject*, MonoObject*)
{
    ErrorString("gameObject.PlayAnimation(); is not supported anymore. Use animation.Stop();");
}

// Only logs. The wrapper is not resolved, so even a destroyed game object gets this message and
// not an exception.
void GameObject_StopAnimation(ScriptingRaise&, MonoObject*)
{
    ErrorString("gameObject.StopAnimation(); is not supported anymore. Use animation.Stop();");
}

// The path search yields a Transform, so the game object is fetched from it, after the null test.
// Nothing found returns null without an exception.
MonoObject* GameObject_Find(ScriptingRaise&, MonoString* name)
{
    const std::string path = ScriptingStringToStdString(name);
    Transform* found = FindGameObjectByPath(path.c_str());
    return found != nullptr ? ObjectToScriptingObject(found->GetGameObjectPtr()) : nullptr;
}

// Expands the indices into one getter each: with a count of 3 the array would hold the getters for
// 0, 1 and 2. Slot i must belong to shortcut i, because registration pairs names and getters by
// position.
template <size_t... Indices>
std::array<InternalCallFunction, kComponentShortcutCount> MakeGameObjectShortcutGetters(std::index_sequence<Indices...>)
{
    return {{InternalCall<&GameObject_GetShortcut<static_cast<int>(Indices)>>()...}};
}

/// The full names live as long as the program: the runtime keeps them.
const std::array<std::string, kComponentShortcutCount>& GameObjectShortcutNames()
{
    // Built once, on first use, and returned by reference, so the c_str pointers given to the
    // registrar stay valid. A local array in the registration function would not do.
    static const std::array<std::string, kComponentShortcutCount> names = [] {
        std::array<std::string, kComponentShortcutCount> made;
        // Slot i joins the class prefix and the getter name of shortcut i; a getter named get_foo
        // would give VeltoEngine.GameObject::get_foo.
        for (int i = 0; i < kComponentShortcutCount; ++i)
            made[static_cast<size_t>(i)] = std::string("VeltoEngine.GameObject::") + GetComponentShortcut(i).getterName;
        return made;
    }();
    return names;
}
} // namespace

// The strings must match the managed declarations exactly, since the name is the only link between
// a managed method and its handler. Every handler here takes a ScriptingRaise first, which is the
// form InternalCall wraps.
void RegisterGameObjectInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.GameObject::CreatePrimitive", InternalCall<&GameObject_CreatePrimitive>());
    registrar("VeltoEngine.GameObject::GetComponent", InternalCall<&GameObject_GetComponent>());
    registrar("VeltoEngine.GameObject::GetComponentByName", InternalCall<&GameObject_GetComponentByName>());
    registrar("VeltoEngine.GameObject::get_isStatic", InternalCall<&GameObject_get_isStatic>());
    registrar("VeltoEngine.GameObject::set_isStatic", InternalCall<&GameObject_set_isStatic>());
    registrar("VeltoEngine.GameObject::get_isStaticBatchable", InternalCall<&GameObject_get_isStaticBatchable>());
    registrar("VeltoEngine.GameObject::GetComponentsInternal", InternalCall<&GameObject_GetComponentsInternal>());
    const auto getters = MakeGameObjectShortcutGetters(std::make_index_sequence<kComponentShortcutCount>());
    // Name and getter are taken at the same index, so both arrays have to follow the order of the
    // shortcut table.
    for (int i = 0; i < kComponentShortcutCount; ++i)
        registrar(GameObjectShortcutNames()[static_cast<size_t>(i)].c_str(), getters[static_cast<size_t>(i)]);
    registrar("VeltoEngine.GameObject::get_layer", InternalCall<&GameObject_get_layer>());
    registrar("VeltoEngine.GameObject::set_layer", InternalCall<&GameObject_set_layer>());
    registrar("VeltoEngine.GameObject::get_active", InternalCall<&GameObject_get_active>());
    registrar("VeltoEngine.GameObject::set_active", InternalCall<&GameObject_set_active>());
    registrar("VeltoEngine.GameObject::SetActive", InternalCall<&GameObject_set_active>());
    registrar("VeltoEngine.GameObject::get_activeSelf", InternalCall<&GameObject_get_activeSelf>());
    // Shares its handler with get_active, so the two always give the same answer.
    registrar("VeltoEngine.GameObject::get_activeInHierarchy", InternalCall<&GameObject_get_active>());
    registrar("VeltoEngine.GameObject::SetActiveRecursively", InternalCall<&GameObject_SetActiveRecursively>());
    registrar("VeltoEngine.GameObject::get_tag", InternalCall<&GameObject_get_tag>());
    registrar("VeltoEngine.GameObject::set_tag", InternalCall<&GameObject_set_tag>());
    registrar("VeltoEngine.GameObject::CompareTag", InternalCall<&GameObject_CompareTag>());
    registrar("VeltoEngine.GameObject::FindGameObjectWithTag", InternalCall<&GameObject_FindGameObjectWithTag>());
    registrar("VeltoEngine.GameObject::FindGameObjectsWithTag", InternalCall<&GameObject_FindGameObjectsWithTag>());
    registrar("VeltoEngine.GameObject::SendMessageUpwards",
              InternalCall<&GameObject_SendMessage<kScriptMessageUpwards>>());
    registrar("VeltoEngine.GameObject::SendMessage",
              InternalCall<&GameObject_SendMessage<kScriptMessageToGameObject>>());
    registrar("VeltoEngine.GameObject::BroadcastMessage",
              InternalCall<&GameObject_SendMessage<kScriptMessageBroadcast>>());
    registrar("VeltoEngine.GameObject::AddComponent", InternalCall<&GameObject_AddComponent>());
    registrar("VeltoEngine.GameObject::Internal_AddComponentWithType",
              InternalCall<&GameObject_Internal_AddComponentWithType>());
    registrar("VeltoEngine.GameObject::Internal_CreateGameObject",
              InternalCall<&GameObject_Internal_CreateGameObject>());
    registrar("VeltoEngine.GameObject::PlayAnimation", InternalCall<&GameObject_PlayAnimation>());
    registrar("VeltoEngine.GameObject::StopAnimation", InternalCall<&GameObject_StopAnimation>());
    registrar("VeltoEngine.GameObject::Find", InternalCall<&GameObject_Find>());
}
