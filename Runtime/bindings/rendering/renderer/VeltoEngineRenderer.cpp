// The internal calls of VeltoEngine.Renderer. The material getters give the
// renderer its own copy of a slot's material, made once; the setters store
// what they are given and destroy the copies the renderer made for the
// slots they replace (nothing else holds those copies, and they would
// otherwise stay behind for as long as the scene runs).

#include "Runtime/bindings/rendering/RenderBindings.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingManager.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/core/ScriptingValueArrays.h"
#include "Runtime/bindings/rendering/renderer/ScriptPropertyBlockCopy.h"
#include "Runtime/bindings/rendering/shaders/ScriptPassState.h"
#include "Runtime/bindings/rendering/shaders/ScriptPropertyBlock.h"
#include "Runtime/core/geometry/AABB.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/player/components/DestroyObjectImmediately.h"
#include "Runtime/renderers/base/Renderer.h"
#include "Runtime/renderers/base/RendererPropertyBlock.h"
#include "Runtime/renderers/bounds/GameObjectBounds.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/material/Material.h"

#include <algorithm>
#include <vector>

namespace
{
// Turns the script's receiver into the native renderer, with raise passed on for the lookup to
// report through. The callers here test the result for null and then do nothing or answer with a
// neutral value, so a new call must make the same test.
Renderer* SelfRenderer(MonoObject* self, ScriptingRaise& raise)
{
    return ScriptingObjectToObjectOrThrow<Renderer>(self, raise);
}

// Getter and Setter may be members of the renderer base.
template <auto Getter>
MonoBoolean GetFlag(ScriptingRaise& raise, MonoObject* self)
{
    // The member function is a template argument, so each flag gets a plain function of its own
    // whose address can be registered. A missing renderer reads as false.
    const Renderer* renderer = SelfRenderer(self, raise);
    return renderer != nullptr && (renderer->*Getter)();
}

// The counterpart of GetFlag: the script's boolean is normalized to a C++ bool before it reaches
// the member function.
template <auto Setter>
void SetFlag(ScriptingRaise& raise, MonoObject* self, MonoBoolean value)
{
    if (Renderer* renderer = SelfRenderer(self, raise))
        (renderer->*Setter)(ScriptingBoolToBool(value));
}

// Shared by the transform getters. The pointer is resolved at the time of the call, so the wrapper
// belongs to the object the ID names now.
MonoObject* WrapperOfTransform(PPtr<Transform> transform)
{
    return ObjectToScriptingObject(transform.Resolve());
}

// Static batching.

MonoObject* Renderer_get_staticBatchRootTransform(ScriptingRaise& raise, MonoObject* self)
{
    Renderer* renderer = SelfRenderer(self, raise);
    return renderer != nullptr ? WrapperOfTransform(renderer->GetStaticBatchRoot()) : nullptr;
}

void Renderer_set_staticBatchRootTransform(ScriptingRaise& raise, MonoObject* self, MonoObject* transform)
{
    // The wrapper is reduced to its instance ID and stored as a PPtr; the transform itself is not
    // resolved here, only when the getter asks for it.
    if (Renderer* renderer = SelfRenderer(self, raise))
        renderer->SetStaticBatchRoot(PPtr<Transform>::FromInstanceID(GetInstanceIDFromScriptingWrapper(transform)));
}

// The mesh ID serves as the batch index while the renderer is statically batched, and 0 stands for
// "no batch". With mesh ID 7, a batched renderer answers 7 and an unbatched one 0.
int StaticBatchIndexOf(const Renderer& renderer)
{
    return renderer.IsStaticBatched() ? renderer.GetMeshID() : 0;
}

int Renderer_get_staticBatchIndex(ScriptingRaise& raise, MonoObject* self)
{
    const Renderer* renderer = SelfRenderer(self, raise);
    return renderer != nullptr ? StaticBatchIndexOf(*renderer) : 0;
}

// Sets which subset a material slot draws. The slot has to exist first, so the material count is
// raised before the index is stored.
void Renderer_SetSubsetIndex(ScriptingRaise& raise, MonoObject* self, int index, int subset)
{
    Renderer* renderer = SelfRenderer(self, raise);
    if (renderer == nullptr)
        return;
    // The maximum lets the count grow but never shrink: with 2 slots, index 3 raises the count to
    // 4, while index 0 leaves it at 2 and keeps the materials already there.
    renderer->SetMaterialCount(std::max(renderer->GetMaterialCount(), index + 1));
    renderer->SetSubsetIndex(index, subset);
}

// Derived from the same helper as staticBatchIndex, so the two properties cannot disagree: this
// one is true exactly when that index is not 0.
MonoBoolean Renderer_get_isPartOfStaticBatch(ScriptingRaise& raise, MonoObject* self)
{
    const Renderer* renderer = SelfRenderer(self, raise);
    return renderer != nullptr && StaticBatchIndexOf(*renderer) != 0;
}

// The matrix is returned through the caller's pointer. When there is no renderer nothing is
// written, and value keeps what the caller had in it.
void Renderer_INTERNAL_get_worldToLocalMatrix(ScriptingRaise& raise, MonoObject* self, Matrix4x4f* value)
{
    if (Renderer* renderer = SelfRenderer(self, raise))
        renderer->GetTransformForRendering().GetWorldToLocalMatrix(*value);
}

// Uses the transform for rendering, as the inverse getter above does, so both matrices describe
// the same placement.
void Renderer_INTERNAL_get_localToWorldMatrix(ScriptingRaise& raise, MonoObject* self, Matrix4x4f* value)
{
    if (Renderer* renderer = SelfRenderer(self, raise))
        *value = renderer->GetTransformForRendering().GetLocalToWorldMatrix();
}

// Materials.

/// The copies this renderer made for its slots that are not among keep:
/// what replacing the slots with keep leaves without any holder.
std::vector<Material*> CopiesLeftBehind(const Renderer& renderer, const std::vector<int>& keep)
{
    // Must run while the renderer still has its old slots, since those are what it searches. The
    // result holds plain pointers and is meant to be used up within the same setter call.
    std::vector<Material*> copies;
    for (int slot = 0; slot < renderer.GetMaterialCount(); ++slot)
    {
        Material* material = renderer.GetMaterialPPtr(slot).Resolve();
        // Ownership decides what may be destroyed. A material whose owner is not this renderer is
        // an asset, a script's own material or another renderer's copy, and is passed over, as is
        // an empty slot.
        if (material == nullptr || material->GetOwner() != renderer.GetInstanceID())
            continue;
        // Two searches: the first spares copies that stay in use, the second stops a copy found in
        // several slots from being listed, and so destroyed, twice. With slots {C, C, D}, all
        // copies of this renderer, and keep {D}, the result is just {C}.
        if (std::find(keep.begin(), keep.end(), material->GetInstanceID()) == keep.end() &&
            std::find(copies.begin(), copies.end(), material) == copies.end())
            copies.push_back(material);
    }
    return copies;
}

/// A list of instance IDs kept from call to call, emptied: the material
/// setters scripts call every frame take no memory (main thread).
std::vector<int>& ReusedInstanceIDs()
{
    // There is one list for all callers. The reference stays good only until the next call, which
    // empties it, so a setter must be finished with its IDs before anything else asks for the
    // list.
    static std::vector<int> ids;
    ids.clear();
    return ids;
}

// Call this after the slots have been replaced: at that point none of the renderer's slots still
// refers to the materials being destroyed.
void DestroyCopies(const std::vector<Material*>& copies)
{
    for (Material* copy : copies)
        DestroyObjectImmediately(copy, false);
}

/// Slot 0 becomes material; the other slots stay.
void SetFirstSlot(Renderer& renderer, int materialInstanceID)
{
    // The IDs to keep are gathered first, then the orphaned copies are found, then the slot is
    // written, and the copies are destroyed last. Each step depends on the state left by the one
    // before.
    std::vector<int>& keep = ReusedInstanceIDs();
    // Starts at 1 because slot 0 is the one being replaced. The IDs are read straight from the
    // PPtrs, without resolving the materials.
    for (int slot = 1; slot < renderer.GetMaterialCount(); ++slot)
        keep.push_back(renderer.GetMaterialPPtr(slot).GetInstanceID());
    // The new material counts as kept too. If a script reads material and assigns the same copy
    // back, its ID is found here and the copy survives; without this line it would be destroyed
    // while slot 0 refers to it.
    keep.push_back(materialInstanceID);
    // Only slot 0's copy can be left behind: the others are kept.
    std::vector<Material*> copies = CopiesLeftBehind(renderer, keep);
    // A renderer with no slots gets one, so that slot 0 exists for the next line; a renderer with
    // 3 slots still has 3.
    renderer.SetMaterialCount(std::max(renderer.GetMaterialCount(), 1));
    renderer.SetMaterial(PPtr<Material>::FromInstanceID(materialInstanceID), 0);
    DestroyCopies(copies);
}

// Also registered as the setter of material, so both properties replace slot 0 in the same way and
// clean up the renderer's old copy.
void Renderer_set_sharedMaterial(ScriptingRaise& raise, MonoObject* self, MonoObject* material)
{
    if (Renderer* renderer = SelfRenderer(self, raise))
        SetFirstSlot(*renderer, GetInstanceIDFromScriptingWrapper(material));
}

// Hands out the material that slot 0 refers to, without making a copy, so changes a script makes
// to it show wherever that material is used. No slots gives null.
MonoObject* Renderer_get_sharedMaterial(ScriptingRaise& raise, MonoObject* self)
{
    const Renderer* renderer = SelfRenderer(self, raise);
    if (renderer == nullptr || renderer->GetMaterialCount() == 0)
        return nullptr;
    return ObjectToScriptingObject(renderer->GetMaterialPPtr(0).Resolve());
}

// Goes through GetMaterial, which may put the renderer's own copy into the slot. That is why the
// renderer is not const here, while the shared getter can take it as const.
MonoObject* Renderer_get_material(ScriptingRaise& raise, MonoObject* self)
{
    Renderer* renderer = SelfRenderer(self, raise);
    return renderer != nullptr ? ObjectToScriptingObject(renderer->GetMaterial(0, false)) : nullptr;
}

// Null while there is no scripting manager; NewMaterialArray then returns null instead of an
// array.
MonoClass* MaterialClass()
{
    const ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? manager->ClassIDToScriptingClass(ClassID(Material)) : nullptr;
}

// Common to both array getters. The callable decides what a slot yields: the stored material, or
// the renderer's own copy. The count is read once by the caller and fixes the array's length.
template <class MaterialAt>
MonoArray* NewMaterialArray(int count, MaterialAt materialAt)
{
    MonoClass* klass = MaterialClass();
    if (klass == nullptr)
        return nullptr;
    // Each wrapper is made before the array is looked at again: making one may collect.
    MonoArray* array = CreateScriptingArray(klass, static_cast<uintptr_t>(count));
    // Slots are not skipped when they have no material, so element numbers and slot numbers always
    // agree.
    for (int slot = 0; slot < count; ++slot)
        SetScriptingArrayElementObject(array, static_cast<uintptr_t>(slot), ObjectToScriptingObject(materialAt(slot)));
    return array;
}

MonoArray* Renderer_get_sharedMaterials(ScriptingRaise& raise, MonoObject* self)
{
    const Renderer* renderer = SelfRenderer(self, raise);
    if (renderer == nullptr)
        return nullptr;
    // Resolving the stored pointer leaves the slots as they are, so reading this property makes no
    // copies.
    return NewMaterialArray(renderer->GetMaterialCount(),
                            [renderer](int slot) { return renderer->GetMaterialPPtr(slot).Resolve(); });
}

MonoArray* Renderer_get_materials(ScriptingRaise& raise, MonoObject* self)
{
    Renderer* renderer = SelfRenderer(self, raise);
    if (renderer == nullptr)
        return nullptr;
    // Each slot passes through GetMaterial, so the first read on a renderer with 3 shared
    // materials can make 3 copies. The renderer owns them, and the setters find them again by that
    // owner.
    return NewMaterialArray(renderer->GetMaterialCount(), [renderer](int slot) { return renderer->GetMaterial(slot, false); });
}

// Replaces the whole slot list, and is registered for materials as well. The receiver is checked
// before the array, so a null array is reported only when there is a renderer to set it on.
void Renderer_set_sharedMaterials(ScriptingRaise& raise, MonoObject* self, MonoArray* materials)
{
    Renderer* renderer = SelfRenderer(self, raise);
    if (renderer == nullptr)
        return;
    if (materials == nullptr)
    {
        RaiseNullException(raise, "material array is null");
        return;
    }
    // The whole script array is reduced to instance IDs before any slot changes. The list then
    // serves twice: as the IDs to keep and as the new contents of the slots.
    std::vector<int>& instanceIDs = ReusedInstanceIDs();
    instanceIDs.resize(GetScriptingArraySize(materials));
    for (size_t i = 0; i < instanceIDs.size(); ++i)
        instanceIDs[i] = GetInstanceIDFromScriptingWrapper(GetScriptingArrayObjectElement(materials, i));
    // Has to come before the slots are rewritten, or the old copies could no longer be found. With
    // the renderer's copies {C, D} in the slots and {D, M} assigned, C is left behind and D merely
    // moves to slot 0.
    std::vector<Material*> copies = CopiesLeftBehind(*renderer, instanceIDs);
    // The count becomes exactly the array's length, so a shorter array drops the slots past its
    // end. An empty array leaves no slots, and all the copies this renderer made for them are
    // destroyed below.
    renderer->SetMaterialCount(static_cast<int>(instanceIDs.size()));
    for (size_t i = 0; i < instanceIDs.size(); ++i)
        renderer->SetMaterial(PPtr<Material>::FromInstanceID(instanceIDs[i]), static_cast<int>(i));
    DestroyCopies(copies);
}

// Bounds.

ScriptingBounds Renderer_get_bounds(ScriptingRaise& raise, MonoObject* self)
{
    Renderer* renderer = SelfRenderer(self, raise);
    // The bounds are worked out from the game object, not read from the renderer directly, so a
    // missing renderer and a missing game object both end in the zero box.
    GameObject* gameObject = renderer != nullptr ? renderer->GetGameObjectPtr() : nullptr;
    // The renderer's world bounds while it is switched visible, else the mesh's
    // or the sprite's placed by the transform; zero bounds without either.
    AABB world = AABB::zero;
    if (gameObject != nullptr)
        CalculateGameObjectWorldAABBOrZero(world, *gameObject);
    return ScriptingBounds{world.GetCenter(), world.GetExtent()};
}

// Lightmaps and light probes.

int Renderer_get_lightmapIndex(ScriptingRaise& raise, MonoObject* self)
{
    const Renderer* renderer = SelfRenderer(self, raise);
    // Without a renderer the answer is -1, where the other integer getters here answer 0.
    return renderer != nullptr ? renderer->GetLightmapIndex() : -1;
}

void Renderer_set_lightmapIndex(ScriptingRaise& raise, MonoObject* self, int index)
{
    // Scripts have an entry of their own in the renderer for this; the index is handed over
    // unaltered, so any limit on it belongs there and not here.
    if (Renderer* renderer = SelfRenderer(self, raise))
        renderer->SetLightmapIndexFromScript(index);
}

void Renderer_INTERNAL_get_lightmapTilingOffset(ScriptingRaise& raise, MonoObject* self, Vector4f* value)
{
    if (const Renderer* renderer = SelfRenderer(self, raise))
        *value = renderer->GetLightmapTilingOffset();
}

void Renderer_INTERNAL_set_lightmapTilingOffset(ScriptingRaise& raise, MonoObject* self, const Vector4f* value)
{
    // The vector arrives by pointer and is passed on whole; tiling and offset cannot be set
    // separately through this call.
    if (Renderer* renderer = SelfRenderer(self, raise))
        renderer->SetLightmapTilingOffset(*value);
}

MonoObject* Renderer_get_lightProbeAnchor(ScriptingRaise& raise, MonoObject* self)
{
    Renderer* renderer = SelfRenderer(self, raise);
    return renderer != nullptr ? WrapperOfTransform(renderer->GetLightProbeAnchor()) : nullptr;
}

void Renderer_set_lightProbeAnchor(ScriptingRaise& raise, MonoObject* self, MonoObject* transform)
{
    // Stored by instance ID, like the static batch root, and resolved when the anchor is read
    // back.
    if (Renderer* renderer = SelfRenderer(self, raise))
        renderer->SetLightProbeAnchor(PPtr<Transform>::FromInstanceID(GetInstanceIDFromScriptingWrapper(transform)));
}

// Property blocks.

void Renderer_SetPropertyBlock(ScriptingRaise& raise, MonoObject* self, MonoObject* properties)
{
    // Replaces the renderer's block with a translated copy of the script's. Later edits to the
    // script's block do not reach the renderer until the script sets it again.
    Renderer* renderer = SelfRenderer(self, raise);
    if (renderer == nullptr)
        return;
    const ScriptPropertyBlock* block = GetScriptPropertyBlock(properties);
    // A null block is a valid argument here and means "remove the overrides", in contrast to
    // GetPropertyBlock, which raises an exception for it.
    if (block == nullptr)
    {
        renderer->ClearPropertyBlock();
        return;
    }
    RendererPropertyBlock copy;
    CopyScriptBlockToRenderer(block->block, copy);
    renderer->SetPropertyBlock(copy);
}

void Renderer_GetPropertyBlock(ScriptingRaise& raise, MonoObject* self, MonoObject* dest)
{
    // The destination is tested before the receiver.
    ScriptPropertyBlock* block = GetScriptPropertyBlock(dest);
    if (block == nullptr)
    {
        RaiseNullException(raise, "dest property block is null");
        return;
    }
    // If the receiver yields no renderer, dest keeps its contents, because the copy that would
    // empty it has not begun.
    const Renderer* renderer = SelfRenderer(self, raise);
    if (renderer == nullptr)
        return;
    // The renderer's block is fetched in its own format and then translated. The translation
    // empties dest first, so properties the script had put there are replaced, not merged.
    RendererPropertyBlock copy;
    renderer->GetPropertyBlock(copy);
    CopyRendererBlockToScript(copy, block->block);
}

// Sorting.

MonoString* Renderer_get_sortingLayerName(ScriptingRaise& raise, MonoObject* self)
{
    const Renderer* renderer = SelfRenderer(self, raise);
    return renderer != nullptr ? CreateScriptingStringFromStdString(renderer->GetSortingLayerName()) : nullptr;
}

void Renderer_set_sortingLayerName(ScriptingRaise& raise, MonoObject* self, MonoString* name)
{
    if (Renderer* renderer = SelfRenderer(self, raise))
        renderer->SetSortingLayerName(ScriptingStringArgToStdString(name));
}

int Renderer_get_sortingLayerID(ScriptingRaise& raise, MonoObject* self)
{
    // Getter and setter both use the user ID of the layer, so a value read from one renderer can
    // be assigned to another.
    const Renderer* renderer = SelfRenderer(self, raise);
    return renderer != nullptr ? renderer->GetSortingLayerUserID() : 0;
}

void Renderer_set_sortingLayerID(ScriptingRaise& raise, MonoObject* self, int id)
{
    if (Renderer* renderer = SelfRenderer(self, raise))
        renderer->SetSortingLayerUserID(id);
}

int Renderer_get_sortingOrder(ScriptingRaise& raise, MonoObject* self)
{
    const Renderer* renderer = SelfRenderer(self, raise);
    return renderer != nullptr ? renderer->GetSortingOrder() : 0;
}

void Renderer_set_sortingOrder(ScriptingRaise& raise, MonoObject* self, int order)
{
    // The order is kept in 16 bits: 40000 reads back as -25536.
    if (Renderer* renderer = SelfRenderer(self, raise))
        renderer->SetSortingOrder(static_cast<SInt16>(order));
}

// Drawing now.

void Renderer_Render(ScriptingRaise& raise, MonoObject* self, int material)
{
    // Draws at once with whatever pass the script set last, lending the device this renderer's
    // world matrix for the length of the draw.
    Renderer* renderer = SelfRenderer(self, raise);
    if (renderer == nullptr)
        return;
    const ScriptPassState& pass = GetScriptPassState();
    // The shader is resolved anew on each call, so one destroyed after SetPass counts as no pass.
    // The channels are dereferenced below and the device is fetched next, so both have to be there
    // too. A failure is logged, not raised, and the script runs on.
    if (pass.shader.Resolve() == nullptr || pass.channels == nullptr || !IsGfxDeviceCreated())
    {
        ErrorString("Render requires material.SetPass before!");
        return;
    }
    GfxDevice& device = GetGfxDevice();
    // The script may be in the middle of its own drawing, so the world and view matrices are
    // remembered before the renderer can change either.
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    const Matrix4x4f savedView = device.GetViewMatrix();
    Matrix4x4f world;
    Matrix4x4f scale;
    float uniformScale = 1.0f;
    // The call returns the kind of transform along with the matrix; the two go to the device
    // together, since the type describes that very matrix.
    const int transformType = renderer->GetTransformForRendering().GetWorldMatrixSplitScale(world, scale, uniformScale);
    device.SetWorldMatrixAndType(world, transformType);
    renderer->Render(material, *pass.channels);
    // The view goes back first and the world last, so the saved world matrix is what remains even
    // if setting the view affects it.
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}
} // namespace

// Binds each script method name to its native function. The string must match the script class's
// member exactly, and a property's getter and setter are separate entries.
void RegisterRendererInternalCalls(InternalCallRegistrar registrar)
{
    using R = Renderer;
// Adjacent string literals join, so "get_enabled" is registered as
// "VeltoEngine.Renderer::get_enabled". The macro is undefined again at the end of the function.
#define VELTO_RENDERER_ICALL(member, ...) registrar("VeltoEngine.Renderer::" member, __VA_ARGS__)
    VELTO_RENDERER_ICALL("get_staticBatchRootTransform", InternalCall<&Renderer_get_staticBatchRootTransform>());
    VELTO_RENDERER_ICALL("set_staticBatchRootTransform", InternalCall<&Renderer_set_staticBatchRootTransform>());
    VELTO_RENDERER_ICALL("get_staticBatchIndex", InternalCall<&Renderer_get_staticBatchIndex>());
    VELTO_RENDERER_ICALL("SetSubsetIndex", InternalCall<&Renderer_SetSubsetIndex>());
    VELTO_RENDERER_ICALL("get_isPartOfStaticBatch", InternalCall<&Renderer_get_isPartOfStaticBatch>());
    VELTO_RENDERER_ICALL("INTERNAL_get_worldToLocalMatrix", InternalCall<&Renderer_INTERNAL_get_worldToLocalMatrix>());
    VELTO_RENDERER_ICALL("INTERNAL_get_localToWorldMatrix", InternalCall<&Renderer_INTERNAL_get_localToWorldMatrix>());
    VELTO_RENDERER_ICALL("get_enabled", InternalCall<&GetFlag<&R::GetEnabled>>());
    VELTO_RENDERER_ICALL("set_enabled", InternalCall<&SetFlag<&R::SetEnabled>>());
    VELTO_RENDERER_ICALL("get_castShadows", InternalCall<&GetFlag<&R::GetCastShadows>>());
    VELTO_RENDERER_ICALL("set_castShadows", InternalCall<&SetFlag<&R::SetCastShadows>>());
    VELTO_RENDERER_ICALL("get_receiveShadows", InternalCall<&GetFlag<&R::GetReceiveShadows>>());
    VELTO_RENDERER_ICALL("set_receiveShadows", InternalCall<&SetFlag<&R::SetReceiveShadows>>());
    VELTO_RENDERER_ICALL("get_material", InternalCall<&Renderer_get_material>());
    // Assigning to material stores the material itself, as sharedMaterial does.
    VELTO_RENDERER_ICALL("set_material", InternalCall<&Renderer_set_sharedMaterial>());
    VELTO_RENDERER_ICALL("get_sharedMaterial", InternalCall<&Renderer_get_sharedMaterial>());
    VELTO_RENDERER_ICALL("set_sharedMaterial", InternalCall<&Renderer_set_sharedMaterial>());
    VELTO_RENDERER_ICALL("get_sharedMaterials", InternalCall<&Renderer_get_sharedMaterials>());
    VELTO_RENDERER_ICALL("set_sharedMaterials", InternalCall<&Renderer_set_sharedMaterials>());
    VELTO_RENDERER_ICALL("get_materials", InternalCall<&Renderer_get_materials>());
    // As with material, the array is stored as given. Writing back an array just read from
    // materials destroys nothing, because each copy in it is among the IDs to keep.
    VELTO_RENDERER_ICALL("set_materials", InternalCall<&Renderer_set_sharedMaterials>());
    VELTO_RENDERER_ICALL("get_bounds", InternalCall<&Renderer_get_bounds>());
    VELTO_RENDERER_ICALL("get_lightmapIndex", InternalCall<&Renderer_get_lightmapIndex>());
    VELTO_RENDERER_ICALL("set_lightmapIndex", InternalCall<&Renderer_set_lightmapIndex>());
    VELTO_RENDERER_ICALL("INTERNAL_get_lightmapTilingOffset", InternalCall<&Renderer_INTERNAL_get_lightmapTilingOffset>());
    VELTO_RENDERER_ICALL("INTERNAL_set_lightmapTilingOffset", InternalCall<&Renderer_INTERNAL_set_lightmapTilingOffset>());
    // Visibility has a getter only; the script side cannot set it through these calls.
    VELTO_RENDERER_ICALL("get_isVisible", InternalCall<&GetFlag<&R::IsVisible>>());
    VELTO_RENDERER_ICALL("get_useLightProbes", InternalCall<&GetFlag<&R::GetUseLightProbes>>());
    VELTO_RENDERER_ICALL("set_useLightProbes", InternalCall<&SetFlag<&R::SetUseLightProbes>>());
    VELTO_RENDERER_ICALL("get_lightProbeAnchor", InternalCall<&Renderer_get_lightProbeAnchor>());
    VELTO_RENDERER_ICALL("set_lightProbeAnchor", InternalCall<&Renderer_set_lightProbeAnchor>());
    VELTO_RENDERER_ICALL("SetPropertyBlock", InternalCall<&Renderer_SetPropertyBlock>());
    VELTO_RENDERER_ICALL("GetPropertyBlock", InternalCall<&Renderer_GetPropertyBlock>());
    VELTO_RENDERER_ICALL("get_sortingLayerName", InternalCall<&Renderer_get_sortingLayerName>());
    VELTO_RENDERER_ICALL("set_sortingLayerName", InternalCall<&Renderer_set_sortingLayerName>());
    VELTO_RENDERER_ICALL("get_sortingLayerID", InternalCall<&Renderer_get_sortingLayerID>());
    VELTO_RENDERER_ICALL("set_sortingLayerID", InternalCall<&Renderer_set_sortingLayerID>());
    VELTO_RENDERER_ICALL("get_sortingOrder", InternalCall<&Renderer_get_sortingOrder>());
    VELTO_RENDERER_ICALL("set_sortingOrder", InternalCall<&Renderer_set_sortingOrder>());
    VELTO_RENDERER_ICALL("Render", InternalCall<&Renderer_Render>());
#undef VELTO_RENDERER_ICALL
}
