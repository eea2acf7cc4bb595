// The internal calls of VeltoEngine.SkinnedMeshRenderer: its mesh, bones
// and root, quality, bounds, baking and blend-shape weights. References are
// stored as instance IDs and resolved with a class test when read back.

#include "Runtime/bindings/rendering/RenderBindings.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingManager.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/core/ScriptingValueArrays.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/skinned/SkinnedMeshRenderer.h"

#include <vector>

namespace
{
// The one way a renderer is reached from its wrapper in these calls. An unusable receiver comes
// back as null and control returns to the caller, so callers test the pointer before using it.
SkinnedMeshRenderer* SelfSkinnedMeshRenderer(MonoObject* self, ScriptingRaise& raise)
{
    return ScriptingObjectToObjectOrThrow<SkinnedMeshRenderer>(self, raise);
}

// Builds a new array with one slot per stored bone. Slot i stands for bone i, with repeats and
// gaps kept, because skinning data refers to bones by position.
MonoArray* SkinnedMeshRenderer_get_bones(ScriptingRaise& raise, MonoObject* self)
{
    const SkinnedMeshRenderer* renderer = SelfSkinnedMeshRenderer(self, raise);
    const ScriptingManager* manager = GetScriptingManagerPtr();
    // The array's element class is the scripting class mapped to Transform. If that mapping can't
    // be had, the answer is null, not an untyped array.
    MonoClass* klass = manager != nullptr ? manager->ClassIDToScriptingClass(ClassID(Transform)) : nullptr;
    if (renderer == nullptr || klass == nullptr)
        return nullptr;
    const std::vector<PPtr<Transform>>& bones = renderer->GetBones();
    MonoArray* array = CreateScriptingArray(klass, bones.size());
    // Each wrapper is made before the array is looked at again: making one may collect.
    for (size_t i = 0; i < bones.size(); ++i)
        SetScriptingArrayElementObject(array, i, ObjectToScriptingObject(bones[i].Resolve()));
    return array;
}

// The whole array is turned into references before the receiver is looked at, so the renderer's
// list is replaced in one step or, with an unusable receiver, not at all.
void SkinnedMeshRenderer_set_bones(ScriptingRaise& raise, MonoObject* self, MonoArray* bones)
{
    // A null array is no bones; a null element an empty bone.
    std::vector<PPtr<Transform>> references(bones != nullptr ? GetScriptingArraySize(bones) : 0);
    // The loop runs over the native list, whose length is 0 for a null array, so a null array is
    // never indexed.
    for (size_t i = 0; i < references.size(); ++i)
    {
        // Only the ID is taken from the wrapper; nothing is resolved or class-tested here. An
        // array of 3 wrappers therefore gives 3 references even if one names a destroyed object,
        // and the later bones keep their indices.
        const int instanceID = GetInstanceIDFromScriptingWrapper(GetScriptingArrayObjectElement(bones, i));
        references[i] = PPtr<Transform>::FromInstanceID(instanceID);
    }
    if (SkinnedMeshRenderer* renderer = SelfSkinnedMeshRenderer(self, raise))
        renderer->SetBones(references);
}

// The stored root is a reference, so it is resolved on each read and not kept as a pointer.
MonoObject* SkinnedMeshRenderer_get_rootBone(ScriptingRaise& raise, MonoObject* self)
{
    const SkinnedMeshRenderer* renderer = SelfSkinnedMeshRenderer(self, raise);
    return renderer != nullptr ? ObjectToScriptingObject(renderer->GetRootBone().Resolve()) : nullptr;
}

// Unlike the bones, the root is resolved at once, and with the lookup that doesn't raise: a bad
// argument clears the root quietly, while a bad receiver still raises.
void SkinnedMeshRenderer_set_rootBone(ScriptingRaise& raise, MonoObject* self, MonoObject* root)
{
    // Anything that is not a live transform leaves no root.
    if (SkinnedMeshRenderer* renderer = SelfSkinnedMeshRenderer(self, raise))
        renderer->SetRootBone(PPtr<Transform>(ScriptingObjectToObject<Transform>(root)));
}

int SkinnedMeshRenderer_get_quality(ScriptingRaise& raise, MonoObject* self)
{
    const SkinnedMeshRenderer* renderer = SelfSkinnedMeshRenderer(self, raise);
    // The 0 is only a filler for the failed receiver; a script sees the exception instead of it.
    return renderer != nullptr ? renderer->GetQuality() : 0;
}

// The number is passed on as it came, with no range test at this level.
void SkinnedMeshRenderer_set_quality(ScriptingRaise& raise, MonoObject* self, int quality)
{
    if (SkinnedMeshRenderer* renderer = SelfSkinnedMeshRenderer(self, raise))
        renderer->SetQuality(quality);
}

MonoObject* SkinnedMeshRenderer_get_sharedMesh(ScriptingRaise& raise, MonoObject* self)
{
    const SkinnedMeshRenderer* renderer = SelfSkinnedMeshRenderer(self, raise);
    // The mesh comes from the renderer as a plain pointer, so no Resolve is needed here as it is
    // for the root bone.
    return renderer != nullptr ? ObjectToScriptingObject(renderer->GetMesh()) : nullptr;
}

// Assigning null is a normal way to take the mesh off, which is why the argument goes through the
// quiet lookup. BakeMesh, which can't do without its mesh, uses the raising one.
void SkinnedMeshRenderer_set_sharedMesh(ScriptingRaise& raise, MonoObject* self, MonoObject* mesh)
{
    // A destroyed mesh, or an object of another class, leaves no mesh.
    if (SkinnedMeshRenderer* renderer = SelfSkinnedMeshRenderer(self, raise))
        renderer->SetMesh(ScriptingObjectToObject<Mesh>(mesh));
}

MonoBoolean SkinnedMeshRenderer_get_updateWhenOffscreen(ScriptingRaise& raise, MonoObject* self)
{
    const SkinnedMeshRenderer* renderer = SelfSkinnedMeshRenderer(self, raise);
    // The null test must come first: && stops there and the renderer isn't read.
    return renderer != nullptr && renderer->GetUpdateWhenOffscreen();
}

void SkinnedMeshRenderer_set_updateWhenOffscreen(ScriptingRaise& raise, MonoObject* self, MonoBoolean update)
{
    if (SkinnedMeshRenderer* renderer = SelfSkinnedMeshRenderer(self, raise))
        renderer->SetUpdateWhenOffscreen(ScriptingBoolToBool(update));
}

// The box crosses to scripts as centre and extents, the same pair the setter feeds to AABB, so a
// value read and then written back describes the same box.
void SkinnedMeshRenderer_INTERNAL_get_localBounds(ScriptingRaise& raise, MonoObject* self, ScriptingBounds* value)
{
    if (SkinnedMeshRenderer* renderer = SelfSkinnedMeshRenderer(self, raise))
    {
        const AABB bounds = renderer->GetLocalBounds();
        *value = ScriptingBounds{bounds.GetCenter(), bounds.GetExtent()};
    }
}

void SkinnedMeshRenderer_INTERNAL_set_localBounds(ScriptingRaise& raise, MonoObject* self, const ScriptingBounds* value)
{
    // The script's struct is read only after the receiver has been resolved.
    if (SkinnedMeshRenderer* renderer = SelfSkinnedMeshRenderer(self, raise))
        renderer->SetLocalBounds(AABB(value->center, value->extents));
}

// Writes into a mesh the script supplies and creates none. The receiver is checked before the
// target, so with both unusable it is the renderer that gets reported and the mesh isn't looked
// at.
void SkinnedMeshRenderer_BakeMesh(ScriptingRaise& raise, MonoObject* self, MonoObject* mesh)
{
    SkinnedMeshRenderer* renderer = SelfSkinnedMeshRenderer(self, raise);
    if (renderer == nullptr)
        return;
    // BakeMesh takes a reference, so a null or foreign target has to be turned away here, with an
    // exception.
    if (Mesh* target = ScriptingObjectToObjectOrThrow<Mesh>(mesh, raise))
        renderer->BakeMesh(*target);
}

// The index goes to the renderer unchecked, here and in the setter, so whatever rule holds for an
// index out of range is the renderer's own.
float SkinnedMeshRenderer_GetBlendShapeWeight(ScriptingRaise& raise, MonoObject* self, int index)
{
    const SkinnedMeshRenderer* renderer = SelfSkinnedMeshRenderer(self, raise);
    return renderer != nullptr ? renderer->GetBlendShapeWeight(index) : 0.0f;
}

void SkinnedMeshRenderer_SetBlendShapeWeight(ScriptingRaise& raise, MonoObject* self, int index, float weight)
{
    if (SkinnedMeshRenderer* renderer = SelfSkinnedMeshRenderer(self, raise))
        renderer->SetBlendShapeWeight(index, weight);
}
} // namespace

void RegisterSkinnedMeshRendererInternalCalls(InternalCallRegistrar registrar)
{
// The ## joins the second argument to the common prefix, so ("get_bones", get_bones) ties the
// script name VeltoEngine.SkinnedMeshRenderer::get_bones to SkinnedMeshRenderer_get_bones. A wrong
// function name fails to compile; a wrong string does not, so check the string by eye when adding
// a call.
#define VELTO_SKINNED_ICALL(member, function) \
    registrar("VeltoEngine.SkinnedMeshRenderer::" member, InternalCall<&SkinnedMeshRenderer_##function>())
    VELTO_SKINNED_ICALL("get_bones", get_bones);
    VELTO_SKINNED_ICALL("set_bones", set_bones);
    VELTO_SKINNED_ICALL("get_rootBone", get_rootBone);
    VELTO_SKINNED_ICALL("set_rootBone", set_rootBone);
    VELTO_SKINNED_ICALL("get_quality", get_quality);
    VELTO_SKINNED_ICALL("set_quality", set_quality);
    VELTO_SKINNED_ICALL("get_sharedMesh", get_sharedMesh);
    VELTO_SKINNED_ICALL("set_sharedMesh", set_sharedMesh);
    VELTO_SKINNED_ICALL("get_updateWhenOffscreen", get_updateWhenOffscreen);
    VELTO_SKINNED_ICALL("set_updateWhenOffscreen", set_updateWhenOffscreen);
    VELTO_SKINNED_ICALL("INTERNAL_get_localBounds", INTERNAL_get_localBounds);
    VELTO_SKINNED_ICALL("INTERNAL_set_localBounds", INTERNAL_set_localBounds);
    VELTO_SKINNED_ICALL("BakeMesh", BakeMesh);
    VELTO_SKINNED_ICALL("GetBlendShapeWeight", GetBlendShapeWeight);
    VELTO_SKINNED_ICALL("SetBlendShapeWeight", SetBlendShapeWeight);
#undef VELTO_SKINNED_ICALL
}
