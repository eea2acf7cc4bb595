#pragma once
// Tearing down a test's game object the way the engine's destroy does:
// switched off first (so its components leave what they joined on
// enabling), then each component destroyed, last first, then the object.

#include "Runtime/objects/model/Component.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Object.h"

inline void DeactivateAndDestroyWithComponents(GameObject& object)
{
    if (object.IsActive())
        object.Deactivate(0);
    object.MarkBeingDestroyed();
    while (object.GetComponentCount() > 0)
    {
        const int last = object.GetComponentCount() - 1;
        Component* component = object.GetComponentPtrAtIndex(last);
        object.RemoveComponentAtIndex(last);
        DestroyObjectAndFree(component);
    }
    DestroyObjectAndFree(&object);
}
