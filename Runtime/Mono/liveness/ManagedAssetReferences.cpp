/*
 * Gathers root objects from the engine's handles and the loaded script behaviours, walks them and
 * the static fields through one LivenessState, and turns each reported batch into instance IDs.
 * The caller's array travels as the walk's user data, so IDs are appended while the walk is still
 * running. Objects with the tag bit take a side path through one process-wide handler.
 */
#include "Runtime/Mono/liveness/ManagedAssetReferences.h"

#include "Runtime/Mono/runtime/CommonScriptingClasses.h"
#include "Runtime/Mono/liveness/LivenessState.h"
#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/runtime/ScriptingManager.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/player/resources/UnloadUnusedAssets.h"

#include <vector>

namespace
{
TaggedAssetReferenceHandler g_TaggedHandler = nullptr;

// Called back once per engine-held object; roots is the vector that CollectManagedAssetReferences
// passed along, and the cast back relies on that.
void PinRoot(MonoObject* target, void* roots)
{
    static_cast<std::vector<ScriptingObjectHandle>*>(roots)->emplace_back(target, ScriptingObjectHandle::kPinned);
}

void ReportLiveManagedObjects(const std::uintptr_t* objects, int count, void* userData)
{
    dynamic_array<int>& instanceIDs = *static_cast<dynamic_array<int>*>(userData);
    for (int i = 0; i < count; ++i)
    {
        // The flag has to be masked off before the word is used as a pointer: 0x1001 is the tagged
        // object at 0x1000.
        MonoObject* object = reinterpret_cast<MonoObject*>(objects[i] & ~kLivenessTaggedBit);
        if ((objects[i] & kLivenessTaggedBit) != 0)
        {
            if (g_TaggedHandler != nullptr)
                g_TaggedHandler(object, instanceIDs);
            continue;
        }
        // Zero stands for no engine object, so such a wrapper adds nothing.
        if (const int instanceID = GetInstanceIDFromScriptingWrapper(object))
            instanceIDs.push_back(instanceID);
    }
}
} // namespace

void CollectManagedAssetReferences(dynamic_array<int>& instanceIDs)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    if (manager == nullptr || mono_domain_get() == nullptr)
        return;
    MonoClass* engineObject = manager->GetCommonClasses().engineObject;
    if (engineObject == nullptr)
        return;

    // What only garbage referenced is gone, and the survivors have left the
    // nursery, so few objects move while the walk runs.
    mono_gc_collect(mono_gc_max_generation());

    // The roots are pinned before the walk starts: the walk's own pins are
    // engine handles too, and need not be walked again.
    std::vector<ScriptingObjectHandle> roots;
    ForEachEngineHeldScriptingObject(&PinRoot, &roots);
    std::vector<Object*> behaviours;
    Object::FindObjectsOfClass(ClassID(MonoBehaviour), &behaviours, false);
    for (Object* behaviour : behaviours)
    {
        if (MonoObject* instance = GetScriptingGCHandleTarget(behaviour->GetManagedHandle()))
            roots.emplace_back(instance, ScriptingObjectHandle::kPinned);
    }

    // The filter keeps the reports to engine object wrappers; the table size is only a capacity
    // estimate.
    LivenessState* state = liveness_state_new(engineObject, static_cast<int>(Object::GetInstanceIDTableSize()),
                                              &ReportLiveManagedObjects, &instanceIDs);
    // One state serves every walk, so an object reached from several roots is reported once.
    liveness_walk_statics(state);
    for (const ScriptingObjectHandle& root : roots)
        liveness_walk_root(root.Get(), state);
    liveness_state_free(state);
}

void SetTaggedAssetReferenceHandler(TaggedAssetReferenceHandler handler)
{
    g_TaggedHandler = handler;
}

void InstallManagedAssetReferences()
{
    // The current hooks are read first because the setter takes the whole set.
    UnusedAssetScriptingHooks hooks = GetUnusedAssetScriptingHooks();
    hooks.collectManagedReferences = &CollectManagedAssetReferences;
    SetUnusedAssetScriptingHooks(hooks);
}
