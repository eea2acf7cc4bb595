// The managed Terrain component reaches its native instance through a
// handle, the instance's address. Handles are checked against the instances
// Construct made and Cleanup has not destroyed: any other value (zero, a
// stale or made-up one) raises a null-reference exception rather than being
// followed. Each instance remembers its component, which activeTerrain and
// activeTerrains answer with.

#include "Runtime/bindings/terrain/VeltoEngineTerrain.h"

#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/runtime/CommonScriptingClasses.h"
#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingExceptions.h"
#include "Runtime/Mono/runtime/ScriptingManager.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/player/modules/ModuleInterfaces.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/terrain/data/TerrainChangedFlags.h"
#include "Runtime/terrain/manager/TerrainNative.h"

#include <unordered_map>
#include <vector>

namespace
{
/// Live instance -> the instance ID of the component that made it.
std::unordered_map<TerrainNative*, int>& LiveTerrains()
{
    // Built on first use, so it exists whichever call arrives first. The key is the address handed
    // to scripts as the handle. The value is an instance ID, not a pointer, so an entry never
    // keeps a pointer to its component.
    static std::unordered_map<TerrainNative*, int> live;
    return live;
}

// Turns a script's handle into an instance by looking the address up, so a bad value is compared
// but never dereferenced. A null result means the exception has already been raised: callers must
// return at once with a neutral value and raise nothing more.
TerrainNative* HandleOf(void* handle, ScriptingRaise& raise)
{
    TerrainNative* terrain = static_cast<TerrainNative*>(handle);
    if (terrain == nullptr || LiveTerrains().count(terrain) == 0)
    {
        RaiseNullReferenceExceptionNoMessage(raise);
        return nullptr;
    }
    return terrain;
}

/// Zero for none; a handle that is not live raises.
TerrainNative* NeighbourOf(void* handle, ScriptingRaise& raise)
{
    // A null result has two meanings here: no neighbour was asked for, or the handle was bad and
    // an exception is pending. The caller tells them apart by testing the handle again.
    return handle != nullptr ? HandleOf(handle, raise) : nullptr;
}

// Goes from an instance back to its managed component. Null when the instance is not in the map or
// its component's ID no longer resolves, so callers must expect it even for an active terrain.
MonoObject* ComponentOf(const TerrainNative* terrain)
{
    // The cast only matches the map's key type; the instance is not changed.
    auto found = LiveTerrains().find(const_cast<TerrainNative*>(terrain));
    if (found == LiveTerrains().end())
        return nullptr;
    // The ID is resolved afresh on each call, so a component destroyed since Construct gives null
    // here instead of a dangling pointer.
    PPtr<MonoBehaviour> component;
    component.SetInstanceID(found->second);
    MonoBehaviour* behaviour = component;
    return behaviour != nullptr ? ObjectToScriptingObject(behaviour) : nullptr;
}

// The single way an instance dies, shared by Cleanup and CleanupScriptTerrains. The terrain must
// be in the live map and must not be used afterwards.
void DestroyNative(TerrainNative* terrain)
{
    // Leaves the manager first, so that its list of active terrains cannot hold a deleted
    // instance. This also covers a terrain cleaned up without being disabled. There may be no
    // manager, in which case there is nothing to leave.
    if (ITerrainManager* manager = GetITerrainManager())
        manager->RemoveTerrain(*terrain);
    // From here on the handle counts as stale. CleanupScriptTerrains also depends on this erase,
    // since its loop ends only when the map is empty.
    LiveTerrains().erase(terrain);
    terrain->Flush();
    // Must name the same memory label, kMemTerrain, that Construct allocated with.
    VELTO_DELETE(terrain, kMemTerrain);
}

void Terrain_MakeSureObjectIsAlive(ScriptingRaise&, MonoObject* self)
{
    (void)ScriptingObjectToObject<MonoBehaviour>(self);
}

// Makes the native instance for a component and returns its address as the handle. The new terrain
// is live but not yet active: it joins the manager only in OnEnable. The component must resolve to
// a live object that has a game object, otherwise an exception is raised and the handle is null.
void* Terrain_Construct(ScriptingRaise& raise, MonoObject* self)
{
    MonoBehaviour* component = ScriptingObjectToObjectOrThrow<MonoBehaviour>(self, raise);
    if (component == nullptr)
        return nullptr;
    // The native constructor takes the game object by reference, so null has to be turned away
    // before the allocation.
    GameObject* gameObject = component->GetGameObjectPtr();
    if (gameObject == nullptr)
    {
        RaiseNullReferenceExceptionNoMessage(raise);
        return nullptr;
    }
    TerrainNative* terrain = VELTO_NEW(TerrainNative, kMemTerrain)(*gameObject);
    // This entry is what makes the address a valid handle. Without it each later call would raise
    // and neither cleanup path would find the instance.
    LiveTerrains()[terrain] = component->GetInstanceID();
    return terrain;
}

// Zero is accepted quietly here, unlike in the other calls, so a component that never got an
// instance can still be cleaned up. Cleaning up the same handle twice raises the second time,
// because the first call took it out of the map.
void Terrain_Cleanup(ScriptingRaise& raise, MonoObject*, void* handle)
{
    if (handle == nullptr)
        return;
    if (TerrainNative* terrain = HandleOf(handle, raise))
        DestroyNative(terrain);
}

// The 0 for a bad handle is only a filler: the exception is already raised. The other getters
// follow the same pattern with 0, false, null or a zero vector.
int Terrain_GetEditorRenderFlags(ScriptingRaise& raise, MonoObject*, void* handle)
{
    const TerrainNative* terrain = HandleOf(handle, raise);
    return terrain != nullptr ? terrain->m_EditorRenderFlags : 0;
}

void Terrain_SetEditorRenderFlags(ScriptingRaise& raise, MonoObject*, void* handle, int flags)
{
    if (TerrainNative* terrain = HandleOf(handle, raise))
        terrain->m_EditorRenderFlags = flags;
}

// Null without an exception means the terrain has no data that resolves; null with one means the
// handle was bad.
MonoObject* Terrain_Internal_GetTerrainData(ScriptingRaise& raise, MonoObject*, void* handle)
{
    const TerrainNative* terrain = HandleOf(handle, raise);
    TerrainData* data = terrain != nullptr ? terrain->GetTerrainData() : nullptr;
    return data != nullptr ? ObjectToScriptingObject(data) : nullptr;
}

// The reference only: no user set changes until the next enable.
void Terrain_Internal_SetTerrainData(ScriptingRaise& raise, MonoObject*, void* handle, MonoObject* data)
{
    if (TerrainNative* terrain = HandleOf(handle, raise))
        terrain->SetTerrainData(PPtr<TerrainData>::FromInstanceID(GetInstanceIDFromScriptingWrapper(data)));
}

// The stored reference is resolved on each read, so a material destroyed since it was set reads
// back as null.
MonoObject* Terrain_Internal_GetMaterialTemplate(ScriptingRaise& raise, MonoObject*, void* handle)
{
    const TerrainNative* terrain = HandleOf(handle, raise);
    Material* material = terrain != nullptr ? terrain->m_MaterialTemplate.Resolve() : nullptr;
    return material != nullptr ? ObjectToScriptingObject(material) : nullptr;
}

// Stores an instance ID and does not resolve it here; the getter does that.
void Terrain_Internal_SetMaterialTemplate(ScriptingRaise& raise, MonoObject*, void* handle, MonoObject* material)
{
    if (TerrainNative* terrain = HandleOf(handle, raise))
        terrain->m_MaterialTemplate = PPtr<Material>::FromInstanceID(GetInstanceIDFromScriptingWrapper(material));
}

/// A setting the scripts read and write on the instance as it is.
template <class T, T TerrainNative::*Setting>
T GetSetting(ScriptingRaise& raise, MonoObject*, void* handle)
{
    const TerrainNative* terrain = HandleOf(handle, raise);
    return terrain != nullptr ? terrain->*Setting : T{};
}

// The member pointer is a template argument, so each setting gets a plain function of its own to
// register. The value is stored as given, with no clamping and no change notice; a setting that
// needs either must have its own setter, as the detail density does.
template <class T, T TerrainNative::*Setting>
void SetSetting(ScriptingRaise& raise, MonoObject*, void* handle, T value)
{
    if (TerrainNative* terrain = HandleOf(handle, raise))
        terrain->*Setting = value;
}

/// Managed bools: one byte, any non-zero value true.
template <bool TerrainNative::*Setting>
MonoBoolean GetFlag(ScriptingRaise& raise, MonoObject*, void* handle)
{
    const TerrainNative* terrain = HandleOf(handle, raise);
    return terrain != nullptr && terrain->*Setting ? 1 : 0;
}

// Comparing with zero folds any byte into a proper C++ bool, so a 2 from a script is stored as
// true and read back by GetFlag as 1.
template <bool TerrainNative::*Setting>
void SetFlag(ScriptingRaise& raise, MonoObject*, void* handle, MonoBoolean value)
{
    if (TerrainNative* terrain = HandleOf(handle, raise))
        terrain->*Setting = value != 0;
}

float Terrain_Internal_GetDetailObjectDensity(ScriptingRaise& raise, MonoObject*, void* handle)
{
    const TerrainNative* terrain = HandleOf(handle, raise);
    return terrain != nullptr ? terrain->GetDetailObjectDensity() : 0.0f;
}

// Kept clamped to 0..1; a change rebuilds the details.
void Terrain_Internal_SetDetailObjectDensity(ScriptingRaise& raise, MonoObject*, void* handle, float density)
{
    TerrainNative* terrain = HandleOf(handle, raise);
    if (terrain == nullptr)
        return;
    // The comparison is made on the stored values, after clamping. With a density of 1, a script
    // that sets 3 stores 1 again, so the costly rebuild is skipped; going from 1 to 0.5 triggers
    // it.
    const float before = terrain->GetDetailObjectDensity();
    terrain->SetDetailObjectDensity(density);
    if (terrain->GetDetailObjectDensity() != before)
        terrain->OnTerrainChanged(kDetailsChanged);
}

int Terrain_Internal_GetLightmapIndex(ScriptingRaise& raise, MonoObject*, void* handle)
{
    const TerrainNative* terrain = HandleOf(handle, raise);
    return terrain != nullptr ? terrain->GetLightmapIndex() : 0;
}

// Passed on as given; no range is checked here and no change is announced.
void Terrain_Internal_SetLightmapIndex(ScriptingRaise& raise, MonoObject*, void* handle, int index)
{
    if (TerrainNative* terrain = HandleOf(handle, raise))
        terrain->SetLightmapIndex(index);
}

int Terrain_Internal_GetLightmapSize(ScriptingRaise& raise, MonoObject*, void* handle)
{
    const TerrainNative* terrain = HandleOf(handle, raise);
    return terrain != nullptr ? terrain->GetLightmapSize() : 0;
}

// The size is fixed: only the component's stored value changes.
void Terrain_Internal_SetLightmapSize(ScriptingRaise& raise, MonoObject*, void* handle, int size)
{
    if (TerrainNative* terrain = HandleOf(handle, raise))
        terrain->SetLightmapSize(size);
}

// The position comes by pointer and is read only once the handle has proved live.
float Terrain_INTERNAL_CALL_Internal_SampleHeight(ScriptingRaise& raise, MonoObject*, void* handle,
                                                  const Vector3f* position)
{
    const TerrainNative* terrain = HandleOf(handle, raise);
    return terrain != nullptr ? terrain->SampleHeight(*position) : 0.0f;
}

void Terrain_Internal_ApplyDelayedHeightmapModification(ScriptingRaise& raise, MonoObject*, void* handle)
{
    if (TerrainNative* terrain = HandleOf(handle, raise))
        terrain->ApplyDelayedHeightmapModification();
}

// The change notice goes out only when the terrain reports that it took the tree, so a refused one
// does not cause a tree update.
void Terrain_INTERNAL_CALL_Internal_AddTreeInstance(ScriptingRaise& raise, MonoObject*, void* handle,
                                                    const TreeInstance* tree)
{
    if (TerrainNative* terrain = HandleOf(handle, raise))
    {
        if (terrain->AddTreeInstance(*tree))
            terrain->OnTerrainChanged(kTreesChanged);
    }
}

// RemoveTrees answers with how many trees it took out. A call that hits none leaves the terrain as
// it was and announces nothing.
void Terrain_INTERNAL_CALL_Internal_RemoveTrees(ScriptingRaise& raise, MonoObject*, void* handle,
                                                const Vector2f* position, float radius, int prototypeIndex)
{
    if (TerrainNative* terrain = HandleOf(handle, raise))
    {
        if (terrain->RemoveTrees(*position, radius, prototypeIndex) > 0)
            terrain->OnTerrainChanged(kTreesChanged);
    }
}

// Sets all four neighbours or none. Each handle is looked up before the terrain is touched, so one
// stale handle leaves the earlier links as they were. Only this terrain's side is set; the
// neighbours need their own calls.
void Terrain_Internal_SetNeighbors(ScriptingRaise& raise, MonoObject*, void* handle, void* left, void* top,
                                   void* right, void* bottom)
{
    TerrainNative* terrain = HandleOf(handle, raise);
    if (terrain == nullptr)
        return;
    TerrainNative* neighbours[4] = {};
    // The order must match the parameters of SetNeighbors: left, top, right, bottom.
    void* handles[4] = {left, top, right, bottom};
    for (int i = 0; i < 4; ++i)
    {
        neighbours[i] = NeighbourOf(handles[i], raise);
        // A zero handle is a legitimate empty side. With handles A, 0, B, 0 the terrain gets A on
        // the left, B on the right and null for the others; if B is stale the loop stops at i = 2
        // with the exception raised.
        if (handles[i] != nullptr && neighbours[i] == nullptr)
            return;
    }
    terrain->SetNeighbors(neighbours[0], neighbours[1], neighbours[2], neighbours[3]);
}

Vector3f Terrain_Internal_GetPosition(ScriptingRaise& raise, MonoObject*, void* handle)
{
    const TerrainNative* terrain = HandleOf(handle, raise);
    return terrain != nullptr ? terrain->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

void Terrain_Internal_Flush(ScriptingRaise& raise, MonoObject*, void* handle)
{
    if (TerrainNative* terrain = HandleOf(handle, raise))
        terrain->Flush();
}

// The flags are handed through unfiltered; they are the same kind of bits as kDetailsChanged and
// kTreesChanged above.
void Terrain_Internal_OnTerrainChanged(ScriptingRaise& raise, MonoObject*, void* handle, int flags)
{
    if (TerrainNative* terrain = HandleOf(handle, raise))
        terrain->OnTerrainChanged(flags);
}

// The terrain is enabled before the manager learns of it, so the manager never lists one that is
// not set up. Without a manager it is still enabled, but activeTerrain cannot find it.
void Terrain_Internal_OnEnable(ScriptingRaise& raise, MonoObject*, void* handle)
{
    TerrainNative* terrain = HandleOf(handle, raise);
    if (terrain == nullptr)
        return;
    terrain->OnEnable();
    if (ITerrainManager* manager = GetITerrainManager())
        manager->AddTerrain(*terrain);
}

// Undoes OnEnable in reverse: out of the manager first, then disabled, then flushed. The instance
// stays live and its handle valid, so it can be enabled again.
void Terrain_Internal_OnDisable(ScriptingRaise& raise, MonoObject*, void* handle)
{
    TerrainNative* terrain = HandleOf(handle, raise);
    if (terrain == nullptr)
        return;
    if (ITerrainManager* manager = GetITerrainManager())
        manager->RemoveTerrain(*terrain);
    terrain->OnDisable();
    terrain->Flush();
}

// Null when there is no manager, no active terrain, or the active one has lost its component. None
// of these raises.
MonoObject* Terrain_get_activeTerrain(ScriptingRaise&)
{
    ITerrainManager* manager = GetITerrainManager();
    TerrainNative* active = manager != nullptr ? manager->GetActiveTerrain() : nullptr;
    return active != nullptr ? ComponentOf(active) : nullptr;
}

// Null only when the managed Terrain class is unknown or the array cannot be made. With no active
// terrains, scripts get an empty array.
MonoArray* Terrain_get_activeTerrains(ScriptingRaise&)
{
    const ScriptingManager* scripting = GetScriptingManagerPtr();
    MonoClass* terrainClass = scripting != nullptr ? scripting->GetCommonClasses().terrain : nullptr;
    if (terrainClass == nullptr)
        return nullptr;
    // Gathered first because a managed array needs its length up front and some terrains may be
    // left out. With three active terrains, one of them without a component, the array has two
    // elements and no null gap.
    std::vector<MonoObject*> components;
    if (ITerrainManager* manager = GetITerrainManager())
    {
        for (TerrainNative* terrain : manager->GetActiveTerrains())
        {
            if (MonoObject* component = ComponentOf(terrain))
                components.push_back(component);
        }
    }
    MonoArray* array = CreateScriptingArray(terrainClass, components.size());
    // The null test sits in the loop condition, so a failed allocation skips the filling and null
    // is returned.
    for (size_t i = 0; array != nullptr && i < components.size(); ++i)
        SetScriptingArrayElementObject(array, i, components[i]);
    return array;
}
} // namespace

// Takes the first entry until none is left, rather than iterating, because DestroyNative erases
// from the map and would invalidate a running iterator. The key is passed by value, so it outlives
// its entry.
void CleanupScriptTerrains()
{
    while (!LiveTerrains().empty())
        DestroyNative(LiveTerrains().begin()->first);
}

void RegisterTerrainInternalCalls(InternalCallRegistrar registrar)
{
// One name makes both the managed name and the function: Cleanup binds
// "VeltoEngine.Terrain::Cleanup" to Terrain_Cleanup. Renaming a function therefore changes the
// name it is registered under.
#define VELTO_TERRAIN_CALL(name) registrar("VeltoEngine.Terrain::" #name, InternalCall<&Terrain_##name>())
// Registers a getter and a setter for one field, so TreeDistance gives Internal_GetTreeDistance
// and Internal_SetTreeDistance. The type must be the member's exact type, or the member pointer
// will not match the template.
#define VELTO_TERRAIN_SETTING(Name, type, member)                                                                    \
    registrar("VeltoEngine.Terrain::Internal_Get" #Name, InternalCall<&GetSetting<type, &TerrainNative::member>>()); \
    registrar("VeltoEngine.Terrain::Internal_Set" #Name, InternalCall<&SetSetting<type, &TerrainNative::member>>())
// Bools have their own macro because they cross as a one-byte MonoBoolean, which GetFlag and
// SetFlag convert.
#define VELTO_TERRAIN_FLAG(Name, member)                                                                  \
    registrar("VeltoEngine.Terrain::Internal_Get" #Name, InternalCall<&GetFlag<&TerrainNative::member>>()); \
    registrar("VeltoEngine.Terrain::Internal_Set" #Name, InternalCall<&SetFlag<&TerrainNative::member>>())
    VELTO_TERRAIN_CALL(MakeSureObjectIsAlive);
    VELTO_TERRAIN_CALL(Cleanup);
    VELTO_TERRAIN_CALL(GetEditorRenderFlags);
    VELTO_TERRAIN_CALL(SetEditorRenderFlags);
    VELTO_TERRAIN_CALL(Internal_GetTerrainData);
    VELTO_TERRAIN_CALL(Internal_SetTerrainData);
    VELTO_TERRAIN_SETTING(TreeDistance, float, m_TreeDistance);
    VELTO_TERRAIN_SETTING(TreeBillboardDistance, float, m_TreeBillboardDistance);
    VELTO_TERRAIN_SETTING(TreeCrossFadeLength, float, m_TreeCrossFadeLength);
    VELTO_TERRAIN_SETTING(TreeMaximumFullLODCount, int, m_TreeMaximumFullLODCount);
    VELTO_TERRAIN_SETTING(DetailObjectDistance, float, m_DetailObjectDistance);
    // Not a plain setting: its setter clamps and may rebuild the details.
    VELTO_TERRAIN_CALL(Internal_GetDetailObjectDensity);
    VELTO_TERRAIN_CALL(Internal_SetDetailObjectDensity);
    VELTO_TERRAIN_SETTING(HeightmapPixelError, float, m_HeightmapPixelError);
    VELTO_TERRAIN_SETTING(HeightmapMaximumLOD, int, m_HeightmapMaximumLOD);
    VELTO_TERRAIN_SETTING(BasemapDistance, float, m_BasemapDistance);
    VELTO_TERRAIN_CALL(Internal_GetLightmapIndex);
    VELTO_TERRAIN_CALL(Internal_SetLightmapIndex);
    VELTO_TERRAIN_CALL(Internal_GetLightmapSize);
    VELTO_TERRAIN_CALL(Internal_SetLightmapSize);
    VELTO_TERRAIN_FLAG(CastShadows, m_CastShadows);
    VELTO_TERRAIN_CALL(Internal_GetMaterialTemplate);
    VELTO_TERRAIN_CALL(Internal_SetMaterialTemplate);
    VELTO_TERRAIN_FLAG(DrawTreesAndFoliage, m_DrawTreesAndFoliage);
    VELTO_TERRAIN_FLAG(CollectDetailPatches, m_CollectDetailPatches);
    VELTO_TERRAIN_CALL(INTERNAL_CALL_Internal_SampleHeight);
    VELTO_TERRAIN_CALL(Internal_ApplyDelayedHeightmapModification);
    VELTO_TERRAIN_CALL(INTERNAL_CALL_Internal_AddTreeInstance);
    VELTO_TERRAIN_CALL(Internal_SetNeighbors);
    VELTO_TERRAIN_CALL(Internal_GetPosition);
    VELTO_TERRAIN_CALL(Internal_Flush);
    VELTO_TERRAIN_CALL(INTERNAL_CALL_Internal_RemoveTrees);
    VELTO_TERRAIN_CALL(Internal_OnTerrainChanged);
    // The scripts' handles start here: the other calls that take a handle expect one returned by
    // Construct.
    VELTO_TERRAIN_CALL(Construct);
    VELTO_TERRAIN_CALL(Internal_OnEnable);
    VELTO_TERRAIN_CALL(Internal_OnDisable);
    VELTO_TERRAIN_CALL(get_activeTerrain);
    VELTO_TERRAIN_CALL(get_activeTerrains);
#undef VELTO_TERRAIN_FLAG
#undef VELTO_TERRAIN_SETTING
#undef VELTO_TERRAIN_CALL
}
