/*
 * Resolves a managed type to either an engine class ID or a script class, then matches it against
 * the component list of one game object, its descendants or its ancestors. The single-object
 * searches do the matching and the activity test; the walks only decide which game objects are
 * visited and in what order. The Scripting functions at the end wrap the results as managed
 * objects or arrays. The search by name has its own path, which tries engine classes before
 * scripts and does not test activity here.
 */
#include "Runtime/Mono/messages/ComponentSearch.h"

#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/scripts/MonoScript.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"

namespace
{
/// The first search result's list gets room for this many entries at once.
constexpr size_t kSearchListStartCapacity = 10;

// Null when there is no scripting manager, the type is null or the class cache has no class for
// it; callers treat all three as nothing to find.
MonoClass* ClassOfType(MonoReflectionType* type)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr && type != nullptr ? manager->GetClassCache().LookupClassMapByReflectionType(type)
                                                 : nullptr;
}

// The class ID is compared before the pointer is fetched, which is what makes the downcast valid.
// Only the exact ID counts here, unlike in the search by name, which tests derivation.
MonoBehaviour* ScriptBehaviourAt(GameObject& gameObject, int index)
{
    if (gameObject.GetComponentClassIDAtIndex(index) != ClassID(MonoBehaviour))
        return nullptr;
    return static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(index));
}

// Compares the class given by the behaviour's script, not that of its managed instance, so an
// entry can match without having an instance. An entry without a script class never matches.
bool ScriptEntryMatches(GameObject& gameObject, int index, MonoClass* scriptClass)
{
    MonoBehaviour* behaviour = ScriptBehaviourAt(gameObject, index);
    MonoClass* own = behaviour != nullptr ? behaviour->GetScriptClass() : nullptr;
    return own != nullptr && ScriptingClassIsSubclassOf(own, scriptClass);
}

// Null entries are dropped here, so the lists hold only real components. The reservation is made
// only while the list has no storage, so a search without results allocates nothing.
void Append(ComponentSearchList& out, Component* component)
{
    if (component == nullptr)
        return;
    if (out.capacity() == 0)
        out.reserve(kSearchListStartCapacity);
    out.push_back(component);
}

// Null for a root, or for a game object without a transform; that null is what ends WalkParents.
GameObject* ParentGameObject(GameObject& gameObject)
{
    Transform* transform = gameObject.GetTransformPtr();
    Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
    return parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
}

// Visits a game object before its children. With children B and C under A, and D under B, the
// order is A, B, D, C. The recursion goes one call deeper for each level of the hierarchy.
template <class Collect>
void WalkChildren(GameObject& gameObject, Collect& collect)
{
    collect(gameObject);
    Transform* transform = gameObject.GetTransformPtr();
    if (transform == nullptr)
        return;
    // The child count is read again on each round, and a missing child or one without a game
    // object is skipped with its subtree.
    for (int i = 0; i < transform->GetChildCount(); ++i)
    {
        Transform* child = transform->GetChild(i);
        if (GameObject* childObject = child != nullptr ? child->GetGameObjectPtr() : nullptr)
            WalkChildren(*childObject, collect);
    }
}

// The walk does not look at activity: an inactive ancestor is passed to collect like the others,
// and the walk goes on above it.
template <class Collect>
void WalkParents(GameObject& gameObject, Collect& collect)
{
    for (GameObject* each = &gameObject; each != nullptr; each = ParentGameObject(*each))
        collect(*each);
}

// Picks one of six searches. The upwards flag counts only together with recursive; without
// recursive, just the given game object is searched.
void Collect(GameObject& gameObject, bool includeInactive, const ComponentSearchType& type, bool recursive,
             bool upwards, ComponentSearchList& out)
{
    if (!recursive)
    {
        if (type.IsEngineClass())
            CollectEngineComponents(gameObject, includeInactive, type.classID, out);
        else
            CollectScriptComponents(gameObject, includeInactive, type.scriptClass, out);
    }
    else if (upwards)
    {
        if (type.IsEngineClass())
            CollectEngineComponentsInParents(gameObject, includeInactive, type.classID, out);
        else
            CollectScriptComponentsInParents(gameObject, includeInactive, type.scriptClass, out);
    }
    else if (type.IsEngineClass())
        CollectEngineComponentsInChildren(gameObject, includeInactive, type.classID, out);
    else
        CollectScriptComponentsInChildren(gameObject, includeInactive, type.scriptClass, out);
}

// Element class for result arrays that are not typed; null without a scripting manager.
MonoClass* ComponentClass()
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? manager->ClassIDToScriptingClass(ClassID(Component)) : nullptr;
}

/// The class the name stands for among the scripts: a registered script of
/// that class name, else the last behaviour whose full class name it is.
MonoClass* FindScriptClassByName(GameObject& gameObject, const std::string& name)
{
    MonoManager* manager = GetMonoManagerPtr();
    // A registered script settles the name even if its class is null; the behaviours are then not
    // looked at.
    if (MonoScript* script = manager != nullptr ? manager->FindRuntimeScript(name) : nullptr)
        return script->GetClass();
    // An empty name would otherwise equal the full class name of any behaviour that reports an
    // empty one.
    if (name.empty())
        return nullptr;
    MonoClass* found = nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (!IsDerivedFrom(gameObject.GetComponentClassIDAtIndex(i), ClassID(MonoBehaviour)))
            continue;
        auto* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(i));
        if (behaviour != nullptr && behaviour->GetScriptFullClassName() == name)
            found = behaviour->GetScriptClass();
    }
    return found;
}
} // namespace

ComponentSearchType ResolveSearchType(MonoClass* klass)
{
    ComponentSearchType type;
    ScriptingManager* manager = GetScriptingManagerPtr();
    // A negative ID means the class has no engine counterpart. Zero is a valid ID, in line with
    // IsEngineClass. For a null class both fields keep their empty values, so the result is a
    // script search for null.
    const int classID = manager != nullptr && klass != nullptr ? manager->ScriptingClassToClassID(klass) : -1;
    if (classID >= 0)
        type.classID = classID;
    else
        type.scriptClass = klass;
    return type;
}

bool ComponentClassMatches(int entryClassID, int searchClassID)
{
    // The searched class picks the rule, not the entry: a search for Camera refuses an entry of a
    // derived class, while a search for Component still accepts a Camera entry by derivation.
    if (searchClassID == ClassID(Transform) || searchClassID == ClassID(Animation) ||
        searchClassID == ClassID(Camera))
        return entryClassID == searchClassID;
    return IsDerivedFrom(entryClassID, searchClassID);
}

Component* FindFirstEngineComponent(GameObject& gameObject, bool includeInactive, int classID)
{
    // Activity belongs to the game object, so one test settles it for the whole component list.
    if (!includeInactive && !gameObject.IsActive())
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (ComponentClassMatches(gameObject.GetComponentClassIDAtIndex(i), classID))
            return gameObject.GetComponentPtrAtIndex(i);
    }
    return nullptr;
}

Component* FindFirstScriptComponent(GameObject& gameObject, bool includeInactive, MonoClass* scriptClass)
{
    if (!includeInactive && !gameObject.IsActive())
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        // Component-list order decides between several matches, and the scan stops at the first.
        if (ScriptEntryMatches(gameObject, i, scriptClass))
            return gameObject.GetComponentPtrAtIndex(i);
    }
    return nullptr;
}

Component* FindFirstComponentOfSearchType(GameObject& gameObject, bool includeInactive,
                                          const ComponentSearchType& type)
{
    return type.IsEngineClass() ? FindFirstEngineComponent(gameObject, includeInactive, type.classID)
                                : FindFirstScriptComponent(gameObject, includeInactive, type.scriptClass);
}

void CollectEngineComponents(GameObject& gameObject, bool includeInactive, int classID, ComponentSearchList& out)
{
    if (!includeInactive && !gameObject.IsActive())
        return;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (ComponentClassMatches(gameObject.GetComponentClassIDAtIndex(i), classID))
            Append(out, gameObject.GetComponentPtrAtIndex(i));
    }
}

void CollectScriptComponents(GameObject& gameObject, bool includeInactive, MonoClass* scriptClass,
                             ComponentSearchList& out)
{
    if (!includeInactive && !gameObject.IsActive())
        return;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (ScriptEntryMatches(gameObject, i, scriptClass))
            Append(out, gameObject.GetComponentPtrAtIndex(i));
    }
}

void CollectEngineComponentsInChildren(GameObject& gameObject, bool includeInactive, int classID,
                                       ComponentSearchList& out)
{
    // The lambda runs the single-object search on each visited game object, so activity is judged
    // one by one, and one list collects the results in visiting order.
    auto collect = [&](GameObject& each) { CollectEngineComponents(each, includeInactive, classID, out); };
    WalkChildren(gameObject, collect);
}

void CollectScriptComponentsInChildren(GameObject& gameObject, bool includeInactive, MonoClass* scriptClass,
                                       ComponentSearchList& out)
{
    auto collect = [&](GameObject& each) { CollectScriptComponents(each, includeInactive, scriptClass, out); };
    WalkChildren(gameObject, collect);
}

void CollectEngineComponentsInParents(GameObject& gameObject, bool includeInactive, int classID,
                                      ComponentSearchList& out)
{
    auto collect = [&](GameObject& each) { CollectEngineComponents(each, includeInactive, classID, out); };
    WalkParents(gameObject, collect);
}

void CollectScriptComponentsInParents(GameObject& gameObject, bool includeInactive, MonoClass* scriptClass,
                                      ComponentSearchList& out)
{
    auto collect = [&](GameObject& each) { CollectScriptComponents(each, includeInactive, scriptClass, out); };
    WalkParents(gameObject, collect);
}

MonoObject* ScriptingGetComponentOfType(GameObject& gameObject, MonoReflectionType* type, ScriptingRaise& raise)
{
    if (type == nullptr)
    {
        RaiseArgumentException(raise, "Type cannot be null.");
        return nullptr;
    }
    MonoClass* klass = ClassOfType(type);
    if (klass == nullptr)
        return nullptr;
    // Inactive game objects are searched too, as the activity test is switched off here. A type
    // that resolves to no class gives null without raising; only a null type raises.
    return ObjectToScriptingObject(FindFirstComponentOfSearchType(gameObject, true, ResolveSearchType(klass)));
}

// The result is an array even when nothing matches. Unlike ScriptingGetComponentOfType, a null
// type does not raise here: it resolves to no class and the search is skipped.
MonoArray* ScriptingGetComponentsOfType(GameObject& gameObject, MonoReflectionType* type, bool typedArray,
                                        bool recursive, bool includeInactive, bool upwards)
{
    MonoClass* klass = ClassOfType(type);
    ComponentSearchList found(kMemTempAlloc);
    if (klass != nullptr)
        Collect(gameObject, includeInactive, ResolveSearchType(klass), recursive, upwards, found);

    // The wrappers first: once bound they stay where they are and asking again
    // allocates nothing, so the array, made afterwards at its exact length,
    // is filled from them.
    for (Component* component : found)
        ObjectToScriptingObject(component);
    // A typed request whose type has no class falls back to Component, because the array needs
    // some element class.
    MonoClass* elementClass = typedArray && klass != nullptr ? klass : ComponentClass();
    MonoArray* array = CreateScriptingArray(elementClass, found.size());
    for (size_t i = 0; i < found.size(); ++i)
        SetScriptingArrayElementObject(array, i, ObjectToScriptingObject(found[i]));
    return array;
}

MonoObject* ScriptingGetComponentByName(GameObject& gameObject, const std::string& name)
{
    const int classID = Object::GetClassIDByName(name);
    // An engine component name decides the result alone: if the game object has no such component,
    // scripts of the same name are not tried. An engine class that is not a component falls
    // through to the scripts.
    if (classID != -1 && IsDerivedFrom(classID, ClassID(Component)))
        return ObjectToScriptingObject(gameObject.FindComponentDerivedFrom(classID));

    MonoClass* scriptClass = FindScriptClassByName(gameObject, name);
    if (scriptClass == nullptr)
        return nullptr;
    // A second pass is needed because the name gave only a class, possibly from a registered
    // script that this game object does not use. The first match in list order is returned.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (!IsDerivedFrom(gameObject.GetComponentClassIDAtIndex(i), ClassID(MonoBehaviour)))
            continue;
        auto* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(i));
        // This match uses the class of the live managed instance, so a behaviour without one is
        // passed over, even if its script class would fit.
        MonoObject* instance = behaviour != nullptr ? behaviour->GetInstance() : nullptr;
        if (instance != nullptr && ScriptingClassIsSubclassOf(GetScriptingObjectClass(instance), scriptClass))
            return instance;
    }
    return nullptr;
}
