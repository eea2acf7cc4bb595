/*
 * Destroys components, game object hierarchies and other objects at once, logging an error when a
 * request is refused. DestroyObjectImmediately is the guarded entrance: it defers or routes by
 * class, and the component and game object paths check the current state first. A hierarchy is
 * deactivated, marked and counted, detached from its parent, collected children first into a
 * DestroyList and then deleted. DestroyGameObjectHierarchy, DeleteObjectsByInstanceID and
 * DestroyListedObjects do not ask whether immediate destruction is forbidden, so their callers
 * must choose the moment.
 */
#include "Runtime/player/components/DestroyObjectImmediately.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/DestructionDeferral.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/PersistentManagerInterface.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/player/components/AddComponent.h"
#include "Runtime/player/components/ComponentRequirements.h"
#include "Runtime/player/components/DestroyList.h"

#include <algorithm>
#include <vector>

namespace
{
const char kDestroyingMultipleTimes[] =
    "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";
const char kComponentDestroyForbidden[] =
    "Destroying components immediately is not permitted during physics trigger/contact, animation event callbacks "
    "or OnValidate. You must use Destroy instead.";
const char kComponentWhileActivating[] = "Cannot destroy Component while GameObject is being activated or deactivated.";
const char kGameObjectDestroyForbidden[] =
    "Destroying GameObjects immediately is not permitted during physics trigger/contact, animation event callbacks "
    "or OnValidate. You must use Destroy instead.";
const char kGameObjectWhileActivating[] = "Cannot destroy GameObject while it is being activated or deactivated.";
const char kAssetBundleDestroy[] =
    "Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to destroy an asset bundle.";
const char kRemovingInternalFailure[] = "Component Removing internal failure";

// Operation codes handed to deactivation.
constexpr int kDeactivateForComponentRemoval = 2;
constexpr int kDeactivateForHierarchyDestruction = 3;

GameObjectDestroyHook g_DestroyHook = nullptr;

// Compares addresses without reading through the pointer, so it also works when the object has
// already been freed. The ID must have been saved beforehand.
bool StillResolvesTo(int instanceID, const Object* object)
{
    return Object::FindObjectByInstanceID(instanceID) == object;
}

GameObject* GameObjectOfTransform(Transform* transform)
{
    return transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
}

// Out of the parent's children, and the parent link cleared, so that a
// surviving game object never points at a freed parent.
void DetachFromParent(Transform& transform)
{
    transform.RemoveFromParent();
    transform.SetParentInternal(nullptr);
}

void DestroyComponentImmediately(Component& component, bool force)
{
    ComponentScriptingInterface& scripting = GetComponentScripting();
    const int instanceID = component.GetInstanceID();
    if (component.IsDerivedFromClassID(ClassID(MonoBehaviour)) && scripting.IsBeingDestroyed(component))
    {
        ErrorString(kDestroyingMultipleTimes);
        return;
    }
    GameObject* gameObject = component.GetGameObjectPtr();
    // A component without a game object has no dependants and no owner to unlink from, so the
    // remaining checks do not apply.
    if (gameObject == nullptr)
    {
        component.OnGameObjectDestroying();
        DestroyObjectAndFree(&component);
        return;
    }
    if (IsDestroyImmediateForbidden())
    {
        ErrorStringObject(kComponentDestroyForbidden, instanceID);
        return;
    }
    if (gameObject->IsBeingDestroyed())
    {
        ErrorString(kDestroyingMultipleTimes);
        return;
    }
    if (gameObject->IsActivating())
    {
        ErrorStringObject(kComponentWhileActivating, gameObject->GetInstanceID());
        return;
    }
    // Forcing skips the dependants, never the Transform: children and the
    // hierarchy hang on it.
    if (!force || component.GetClassID() == ClassID(Transform))
    {
        std::string error;
        // The -1 says that no replacement is coming. A refusal can arrive without text, when the
        // component is missing from its game object's list, and the general failure message then
        // stands in.
        if (!CanRemoveComponent(component, -1, &error))
        {
            ErrorStringObject(error.empty() ? std::string(kRemovingInternalFailure) : error, instanceID);
            return;
        }
    }

    // Scripts run in both notifications and may destroy the component themselves.
    if (gameObject->IsActive())
    {
        // An inactive game object gets no deactivation call here, only the destroying notification
        // below.
        component.Deactivate(kDeactivateForComponentRemoval);
        if (!StillResolvesTo(instanceID, &component))
            return;
    }
    component.OnGameObjectDestroying();
    if (!StillResolvesTo(instanceID, &component))
        return;

    // Looked up only now because the notifications above can change the component list, which
    // would make an earlier index stale.
    const int index = gameObject->GetComponentIndex(&component);
    if (index == -1)
        ErrorString(kRemovingInternalFailure);
    else
        gameObject->RemoveComponentAtIndex(index);
    DestroyObjectAndFree(&component);
}

void DestroyGameObjectImmediately(GameObject& gameObject)
{
    const int instanceID = gameObject.GetInstanceID();
    if (IsDestroyImmediateForbidden())
    {
        ErrorStringObject(kGameObjectDestroyForbidden, instanceID);
        return;
    }
    if (gameObject.IsBeingDestroyed())
    {
        ErrorString(kDestroyingMultipleTimes);
        return;
    }
    if (gameObject.IsActivating())
    {
        ErrorStringObject(kGameObjectWhileActivating, instanceID);
        return;
    }
    if (Transform* transform = gameObject.GetTransformPtr())
    {
        // Destroying a child takes it out of the parent's child list, so a parent in the middle of
        // activation blocks it as well.
        GameObject* parent = GameObjectOfTransform(transform->GetParent());
        if (parent != nullptr && parent->IsActivating())
        {
            ErrorStringObject(kGameObjectWhileActivating, instanceID);
            return;
        }
    }
    DestroyGameObjectHierarchy(gameObject);
}

// Counting pass: marks the hierarchy and counts its objects. A game object in
// the middle of activation keeps its whole branch.
size_t MarkHierarchyBeingDestroyed(GameObject& gameObject)
{
    // Returning 0 leaves the branch unmarked and uncounted. The collection pass makes the same
    // test, so the two passes agree on what is skipped.
    if (gameObject.IsActivating())
    {
        ErrorStringObject(kGameObjectWhileActivating, gameObject.GetInstanceID());
        return 0;
    }
    // Runs for each game object in the hierarchy, parent before children, while it is not yet
    // marked as being destroyed.
    if (g_DestroyHook != nullptr)
        g_DestroyHook(gameObject);
    gameObject.MarkBeingDestroyed();
    // The extra one is the game object itself. A root with 3 components and one child with 2 gives
    // 4 + 3 = 7 list entries.
    size_t count = static_cast<size_t>(gameObject.GetComponentCount()) + 1;
    if (Transform* transform = gameObject.GetTransformPtr())
    {
        for (int i = 0; i < transform->GetChildCount(); ++i)
        {
            if (GameObject* child = GameObjectOfTransform(transform->GetChild(i)))
                count += MarkHierarchyBeingDestroyed(*child);
        }
    }
    return count;
}

void AddToDestroyList(DestroyList& list, Object* object)
{
    // A persistent object is detached from its file while its instance ID still resolves, before
    // the list deletes it.
    if (object != nullptr && object->IsPersistent())
    {
        if (PersistentManagerInterface* manager = GetPersistentManagerInterface())
            manager->DetachObjectFromFile(object->GetInstanceID(), true);
    }
    list.Add(object);
}

// Collection pass: children's branches first, then the components, then the
// game object. A branch the counting pass skipped is skipped whole here too
// (its children stay with it): it is only cut loose from the dying parent.
void CollectHierarchyForDestroy(GameObject& gameObject, DestroyList& list)
{
    Transform* transform = gameObject.GetTransformPtr();
    if (gameObject.IsActivating())
    {
        if (transform != nullptr)
            DetachFromParent(*transform);
        ErrorStringObject(kGameObjectWhileActivating, gameObject.GetInstanceID());
        return;
    }
    if (transform != nullptr)
    {
        // The list changes when a skipped child is cut loose: walk a copy.
        std::vector<GameObject*> children;
        for (int i = 0; i < transform->GetChildCount(); ++i)
        {
            if (GameObject* child = GameObjectOfTransform(transform->GetChild(i)))
                children.push_back(child);
        }
        for (GameObject* child : children)
            CollectHierarchyForDestroy(*child, list);
    }
    // Components are listed ahead of their game object, so the owner still exists while they are
    // deleted.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        AddToDestroyList(list, gameObject.GetComponentPtrAtIndex(i));
    AddToDestroyList(list, &gameObject);
}

bool RequiredListHolds(int classID, int requiredClassID)
{
    const std::vector<int>& required = ComponentRequirements::GetRequired(classID);
    // Relies on the requirement lists being sorted; an unsorted list would make the search miss
    // entries.
    return std::binary_search(required.begin(), required.end(), requiredClassID);
}

void AppendDependant(std::string& dependants, const std::string& name)
{
    if (!dependants.empty())
        dependants += ", ";
    dependants += name;
}

// Some component of the game object other than the two given is of the class.
bool SatisfiedByAnother(GameObject& gameObject, const Component& removed, const Component& walked,
                        ScriptingClassPtr klass)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        // The walked component is left out too, so a script cannot meet its own requirement.
        Component* other = gameObject.GetComponentPtrAtIndex(i);
        if (other != nullptr && other != &removed && other != &walked && ComponentIsOfScriptingClass(*other, klass))
            return true;
    }
    return false;
}

// The walked script needs the removed component for one of its required types.
bool ScriptDependsOn(GameObject& gameObject, Component& removed, Component& walked, ScriptingClassPtr walkedClass,
                     int replacementClassID)
{
    ComponentScriptingInterface& scripting = GetComponentScripting();
    // Each declared type is tested by itself. It makes the script a dependant only if the removed
    // component provides it, no third component does, and the replacement, when one is given,
    // would not.
    for (ScriptingClassPtr required : scripting.GetRequiredComponents(walkedClass))
    {
        if (required == nullptr || !ComponentIsOfScriptingClass(removed, required))
            continue;
        if (SatisfiedByAnother(gameObject, removed, walked, required))
            continue;
        if (replacementClassID != -1 &&
            scripting.IsSubclassOf(scripting.ClassIDToScriptingClass(replacementClassID), required))
            continue;
        return true;
    }
    return false;
}
} // namespace

void SetGameObjectDestroyHook(GameObjectDestroyHook hook)
{
    g_DestroyHook = hook;
}

std::string GetComponentDisplayName(Component& component)
{
    // Script behaviours carry a suffix, so one named Mover reads "Mover (Script)".
    if (component.IsDerivedFromClassID(ClassID(MonoBehaviour)))
        return GetComponentScripting().GetDebugName(component) + " (Script)";
    return component.GetOwnClassName();
}

// Decides whether a component may leave its game object by walking all components and collecting
// the names of those that need it. The replacement class ID, or -1 for none, counts only towards
// requirements declared by scripts. The error pointer may be null.
bool CanRemoveComponent(Component& component, int replacementClassID, std::string* error)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    // This refusal leaves error untouched, so callers must allow for an empty message.
    if (gameObject == nullptr || gameObject->GetComponentIndex(&component) == -1)
        return false;
    if (component.GetClassID() == ClassID(Transform))
    {
        if (error != nullptr)
            *error = FormatString("Can't destroy Transform component of '%s'. If you want to destroy the game object, "
                                  "please call 'Destroy' on the game object instead. Destroying the transform "
                                  "component is not allowed.",
                                  gameObject->GetName());
        return false;
    }

    ComponentScriptingInterface& scripting = GetComponentScripting();
    const int removedClassID = component.GetClassID();
    // Stays null for engine components. A walked script class is non-null where it is compared, so
    // it can never match a removed engine component.
    ScriptingClassPtr removedScriptClass =
        removedClassID == ClassID(MonoBehaviour) ? scripting.GetScriptClass(component) : nullptr;
    int sameKind = 0;
    std::string dependants;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Component* walked = gameObject->GetComponentPtrAtIndex(i);
        if (walked == nullptr)
            continue;
        const int walkedClassID = gameObject->GetComponentClassIDAtIndex(i);
        if (RequiredListHolds(walkedClassID, removedClassID))
            AppendDependant(dependants, Object::GetClassNameByID(walkedClassID));

        ScriptingClassPtr walkedClass =
            walkedClassID == ClassID(MonoBehaviour) ? scripting.GetScriptClass(*walked) : nullptr;
        if (walkedClass != nullptr)
        {
            if (ScriptDependsOn(*gameObject, component, *walked, walkedClass, replacementClassID))
                AppendDependant(dependants, scripting.GetClassName(walkedClass) + " (Script)");
            // Scripts count as the same kind by managed class, since all script behaviours share
            // one engine class ID.
            if (walkedClass == removedScriptClass)
                ++sameKind;
        }
        else if (walkedClassID == removedClassID)
        {
            ++sameKind;
        }
    }

    // The walk also counts the component being removed, so sameKind is 1 when it is alone and 2
    // when another of its kind remains to serve the dependants. Removing the only Rigidbody next
    // to a ConstantForce has sameKind 1 and one dependant, which gives "Can't remove Rigidbody
    // because ConstantForce depends on it".
    if (sameKind > 1 || dependants.empty())
    {
        if (error != nullptr)
            error->clear();
        return true;
    }
    if (error != nullptr)
        *error = FormatString("Can't remove %s because %s depends on it", GetComponentDisplayName(component).c_str(),
                              dependants.c_str());
    return false;
}

void DestroyGameObjectHierarchy(GameObject& gameObject)
{
    // Deactivation comes before the count because the scripts it calls can still change the
    // hierarchy. Counting first could give a stale size.
    gameObject.Deactivate(kDeactivateForHierarchyDestruction);
    const size_t counted = MarkHierarchyBeingDestroyed(gameObject);
    Transform* transform = gameObject.GetTransformPtr();
    // Unlinked before anything is freed, so a surviving parent does not keep a pointer to a
    // deleted child.
    if (transform != nullptr)
        DetachFromParent(*transform);

    // The count only sets the initial capacity; the list grows if the collection pass finds more.
    DestroyList list(counted);
    CollectHierarchyForDestroy(gameObject, list);
    list.DeleteObjects();
}

void DeleteObjectsByInstanceID(const int* instanceIDs, int count)
{
    if (instanceIDs == nullptr || count <= 0)
        return;
    // Each object once, even when its ID is listed twice.
    std::vector<int> unique(instanceIDs, instanceIDs + count);
    // Sorting brings equal IDs together for the erase below, so {7, 3, 7} becomes {3, 7}. Deletion
    // therefore follows ascending ID, not the caller's order.
    std::sort(unique.begin(), unique.end());
    unique.erase(std::unique(unique.begin(), unique.end()), unique.end());

    DestroyList list(unique.size());
    for (int instanceID : unique)
    {
        // IDs that no longer resolve are dropped here. The hierarchy is not followed, so a listed
        // game object does not bring its components or children with it.
        if (Object* object = Object::FindObjectByInstanceID(instanceID))
            list.Add(object);
    }
    list.DeleteObjects();
}

void DestroyListedObjects(const std::vector<int>& instanceIDs)
{
    for (int id : instanceIDs)
    {
        // Resolved anew on each turn, because destroying an earlier entry's hierarchy may already
        // have freed this object. Two components of one game object show this: the first takes the
        // whole object down and the second ID then finds nothing.
        Object* object = Object::FindObjectByInstanceID(id);
        if (object == nullptr)
            continue;
        // The list's order is the object table's: a component freed on its
        // own left its game object (and the destroy of that object's
        // hierarchy, later in the list) pointing at freed memory.
        if (object->IsDerivedFromClassID(ClassID(Component)))
        {
            if (GameObject* owner = static_cast<Component*>(object)->GetGameObjectPtr())
                object = owner;
        }
        if (object->IsDerivedFromClassID(ClassID(GameObject)))
            DestroyGameObjectHierarchy(static_cast<GameObject&>(*object));
        else
            DestroyObjectAndFree(object);
    }
}

void DestroyObjectImmediately(Object* object, bool force)
{
    if (object == nullptr)
        return;
    // A render under way still uses what a script it called wants gone.
    if (IsDestructionDeferred())
    {
        // The callback enters this function again with the same force flag, so the routing and
        // state checks run against the conditions at that later time. The lambda captures nothing;
        // both values reach it as arguments.
        DeferDestruction(*object, [](Object& kept, bool keptForce) { DestroyObjectImmediately(&kept, keptForce); },
                         force);
        return;
    }
    if (object->IsDerivedFromClassID(ClassID(Component)))
    {
        DestroyComponentImmediately(static_cast<Component&>(*object), force);
        return;
    }
    if (object->IsDerivedFromClassID(ClassID(GameObject)))
    {
        DestroyGameObjectImmediately(static_cast<GameObject&>(*object));
        return;
    }
    if (object->IsDerivedFromClassID(ClassID(AssetBundle)))
    {
        // Asset bundles are refused even when force is set, since force is only passed on to the
        // component path.
        ErrorStringObject(kAssetBundleDestroy, object->GetInstanceID());
        return;
    }
    // What remains is neither a component, a game object nor an asset bundle, so there is no owner
    // or hierarchy to unlink first.
    DestroyObjectAndFree(object);
}
