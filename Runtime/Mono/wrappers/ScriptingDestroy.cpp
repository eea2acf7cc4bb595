/*
 * Carries out destruction that scripts ask for. The delayed path checks that the game is running,
 * turns the wrapper into its object, switches behaviours off when there is no delay to wait for,
 * and then schedules the destruction. The unload path frees the object directly, or queues the
 * same freeing call while destruction is deferred.
 */
#include "Runtime/Mono/wrappers/ScriptingDestroy.h"

#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/Behaviour.h"
#include "Runtime/objects/model/DelayedCallManager.h"
#include "Runtime/objects/model/DestructionDeferral.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/Transform.h"

namespace
{
void DisableBehaviours(GameObject& gameObject)
{
    // The count is read again on each pass, so the loop stays in range if disabling a behaviour
    // changes the component list.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component* component = gameObject.GetComponentPtrAtIndex(i);
        if (component != nullptr && component->IsDerivedFromClassID(ClassID(Behaviour)))
            static_cast<Behaviour*>(component)->SetEnabled(false);
    }
}

// Only the direct children: deeper ones run until the destruction itself.
void DisableBehavioursOfGameObjectAndChildren(GameObject& gameObject)
{
    DisableBehaviours(gameObject);
    Transform* transform = gameObject.GetTransformPtr();
    if (transform == nullptr)
        return;
    for (int i = 0; i < transform->GetChildCount(); ++i)
    {
        Transform* child = transform->GetChild(i);
        GameObject* childObject = child != nullptr ? child->GetGameObjectPtr() : nullptr;
        if (childObject != nullptr)
            DisableBehaviours(*childObject);
    }
}
} // namespace

void DestroyObjectFromScripting(MonoObject* objectReference, float delay)
{
    if (!IsGameRunning())
    {
        ErrorString("Destroy may not be called from edit mode! Use DestroyImmediate instead.\nAlso think twice if you "
                    "really want to destroy something in edit mode. Since this will destroy objects permanently.");
        return;
    }
    Object* object = ScriptingObjectToObjectOfClass(objectReference, ClassID(Object));
    // A null reference, or one with no live object behind it, is ignored without an error.
    if (object == nullptr)
        return;
    // With a positive delay the object keeps working until its time is up: a delay of 2 disables
    // nothing here, a delay of 0 disables at once.
    if (delay <= 0.0f)
    {
        if (object->IsDerivedFromClassID(ClassID(Behaviour)))
            static_cast<Behaviour*>(object)->SetEnabled(false);
        else if (object->IsDerivedFromClassID(ClassID(GameObject)))
            DisableBehavioursOfGameObjectAndChildren(static_cast<GameObject&>(*object));
    }
    ScheduleDestroyObject(object, delay, true);
}

void UnloadAssetObject(Object* object)
{
    // As a destruction: a render under way may be drawing with the asset.
    if (object != nullptr && IsDestructionDeferred())
    {
        // The callback captures nothing and works on the object it is given when it runs.
        DeferDestruction(*object, [](Object& kept, bool) { DestroyObjectAndFreeLocked(&kept); }, false);
        return;
    }
    // A null object skips the deferral, which needs a reference, and arrives here.
    DestroyObjectAndFreeLocked(object);
}
