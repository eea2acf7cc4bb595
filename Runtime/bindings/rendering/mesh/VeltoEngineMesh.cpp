// The internal calls of VeltoEngine.Mesh. Vertex data, indices and the
// bounds' recomputation pass the readable gate: a mesh that is not readable
// reports which access it refused, with its name, and answers an empty
// array or changes nothing. Bone weights, bind poses, the strip calls and
// the counts are not gated.

#include "Runtime/bindings/rendering/RenderBindings.h"

#include "Runtime/Mono/runtime/CommonScriptingClasses.h"
#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/core/ScriptingValueArrays.h"
#include "Runtime/core/math/BoneInfluence.h"
#include "Runtime/core/memory/ScriptObjectRequest.h"
#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/core/math/Vector2f.h"
#include "Runtime/core/math/Vector4f.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/renderers/mesh/CombineMeshes.h"
#include "Runtime/renderers/mesh/Mesh.h"

#include <vector>

// Four floats and four ints are 16 + 16 = 32 bytes. Managed bone weight arrays are read and filled
// as BoneInfluence elements with no conversion per field, so a different size would shift all
// elements after the first.
static_assert(sizeof(BoneInfluence) == 32, "VeltoEngine.BoneWeight is four floats then four ints");

namespace
{
// The entry for calls that are not gated: it checks the receiver but not whether the mesh is
// readable. Gated calls use Readable, which starts here.
Mesh* SelfMesh(MonoObject* self, ScriptingRaise& raise)
{
    return ScriptingObjectToObjectOrThrow<Mesh>(self, raise);
}

/// The receiver when it may be read and written; else the refusal is
/// reported (format has one %s, the mesh's name) and the answer is null.
Mesh* Readable(MonoObject* self, ScriptingRaise& raise, const char* format)
{
    Mesh* mesh = SelfMesh(self, raise);
    if (mesh == nullptr)
        return nullptr;
    // Null has two meanings for the caller. A bad receiver is reported through raise; a refused
    // mesh is only logged and leaves raise unset. The array getters tell them apart with
    // raise.IsSet().
    if (!mesh->IsReadable())
    {
        ErrorString(FormatString(format, mesh->GetName()));
        return nullptr;
    }
    return mesh;
}

// Takes a pointer to a member of the class table instead of a class, because the table is filled
// at run time while the channel descriptions below are compile-time constants. Without a table the
// answer is null.
MonoClass* ClassOr(MonoClass* CommonScriptingClasses::*member)
{
    const CommonScriptingClasses* common = GetCommonScriptingClassesOrNull();
    return common != nullptr ? common->*member : nullptr;
}

// The answer of the gated getters for a refused mesh: an array of length 0, so a script can still
// read its length or loop over it.
MonoArray* EmptyArray(MonoClass* CommonScriptingClasses::*element)
{
    return CreateScriptingValueArray(ClassOr(element), nullptr, 0, 0);
}

// Copies the indices from the native list into a new managed int array, so the list may go out of
// scope right after the call.
MonoArray* NewIntArray(const std::vector<int>& values)
{
    return CreateScriptingValueArray(ClassOr(&CommonScriptingClasses::int32), values.data(), values.size(), sizeof(int));
}

// Vertex channels.

struct ChannelAccess
{
    // Which vertex channel the property reads.
    int channel;
    // The managed element class, kept as a member of the class table and looked up by ClassOr at
    // the time of the call.
    MonoClass* CommonScriptingClasses::*element;
    // The message for a refused mesh, with exactly one %s for its name, as Readable expects.
    const char* refusal;
};

// These descriptions are used as template arguments by reference, which needs objects with static
// storage. Being constants at namespace scope gives them that.
constexpr ChannelAccess kVertices{kVertexChannelPosition, &CommonScriptingClasses::vector3,
                                  "Not allowed to access vertices on mesh '%s'"};
constexpr ChannelAccess kNormals{kVertexChannelNormal, &CommonScriptingClasses::vector3,
                                 "Not allowed to access normals on mesh '%s'"};
constexpr ChannelAccess kTangents{kVertexChannelTangent, &CommonScriptingClasses::vector4,
                                  "Not allowed to access tangents on mesh '%s'"};
constexpr ChannelAccess kUV{kVertexChannelTexCoord0, &CommonScriptingClasses::vector2,
                            "Not allowed to access uv on mesh '%s'"};
constexpr ChannelAccess kUV2{kVertexChannelTexCoord1, &CommonScriptingClasses::vector2,
                             "Not allowed to access uv2 on mesh '%s'"};
// Colors have a message but no ChannelAccess, because they don't go through GetChannel: the mesh
// itself writes them out, as floats or as packed 32-bit values.
constexpr const char* kColorsRefusal = "Not allowed to access colors on mesh '%s'";

// Serves the float channels. T is the native type stepped over in the vertex data and must have
// the size of the managed element class named in Access, as Vector3f does for vector3.
template <const ChannelAccess& Access, class T>
MonoArray* GetChannel(ScriptingRaise& raise, MonoObject* self)
{
    const Mesh* mesh = Readable(self, raise, Access.refusal);
    // With an exception pending the return value does not matter, so null will do. A refused mesh
    // has raised nothing, so the script gets an empty array.
    if (mesh == nullptr)
        return raise.IsSet() ? nullptr : EmptyArray(Access.element);
    const VertexData& data = mesh->GetVertexData();
    // A channel has its own stride. With a stride of 24 bytes, vertex 2 is read at byte 48, while
    // in the packed managed array of Vector3 it lands at byte 24.
    const StrideIterator<T> channel = data.GetChannelIterator<T>(Access.channel);
    // Only float channels hold what the managed element type holds.
    const bool present = data.HasChannel(Access.channel) && data.GetChannel(Access.channel).format == kChannelFormatFloat &&
                         channel.GetPointer() != nullptr;
    // A channel that is absent or not float gives a count of 0 and so an empty array; otherwise
    // the length is the vertex count.
    return CreateScriptingValueArrayStrided(ClassOr(Access.element), channel, present ? mesh->GetVertexCount() : 0);
}

// The setter is a template argument, as in the light calls, and gets the first element with the
// element count. Whether that count suits the mesh is for the setter to decide.
template <const ChannelAccess& Access, class T, bool (Mesh::*Setter)(const T*, UInt32)>
void SetChannel(ScriptingRaise& raise, MonoObject* self, MonoArray* values)
{
    if (Mesh* mesh = Readable(self, raise, Access.refusal))
    {
        // Filled in by GetScriptingArrayValues, so the pointer and the count describe the same
        // array.
        UInt32 count = 0;
        const T* first = GetScriptingArrayValues<T>(values, count);
        (mesh->*Setter)(first, count);
    }
}

// Separate from SetChannel because the mesh has a single SetUV for both sets, with the set number
// as an extra argument. Set must fit Access: 0 goes with kUV and 1 with kUV2, or a refusal would
// name the wrong property.
template <const ChannelAccess& Access, int Set>
void SetUV(ScriptingRaise& raise, MonoObject* self, MonoArray* values)
{
    if (Mesh* mesh = Readable(self, raise, Access.refusal))
    {
        UInt32 count = 0;
        const Vector2f* first = GetScriptingArrayValues<Vector2f>(values, count);
        mesh->SetUV(Set, first, count);
    }
}

MonoArray* Mesh_get_colors(ScriptingRaise& raise, MonoObject* self)
{
    const Mesh* mesh = Readable(self, raise, kColorsRefusal);
    if (mesh == nullptr)
        return raise.IsSet() ? nullptr : EmptyArray(&CommonScriptingClasses::color);
    // Only the presence of the channel is tested, not its format as in GetChannel, since the
    // mesh's own GetColors produces the floats.
    const bool present = mesh->GetVertexData().HasChannel(kVertexChannelColor);
    const UInt32 count = present ? mesh->GetVertexCount() : 0;
    // Created without source data, then filled in place by the mesh, which saves an intermediate
    // copy. The 16 bytes are one color of four floats.
    MonoArray* array = CreateScriptingValueArray(ClassOr(&CommonScriptingClasses::color), nullptr, count, 16);
    // With a count of 0 there is no element 0 whose address could be taken, and the array may also
    // have failed to be created.
    if (array != nullptr && count != 0)
        mesh->GetColors(static_cast<float*>(GetScriptingArrayElementAddress(array, 0, 16)));
    return array;
}

MonoArray* Mesh_get_colors32(ScriptingRaise& raise, MonoObject* self)
{
    const Mesh* mesh = Readable(self, raise, kColorsRefusal);
    if (mesh == nullptr)
        return raise.IsSet() ? nullptr : EmptyArray(&CommonScriptingClasses::color32);
    const bool present = mesh->GetVertexData().HasChannel(kVertexChannelColor);
    const UInt32 count = present ? mesh->GetVertexCount() : 0;
    // Four bytes per element: a Color32 is handled as one UInt32. 100 vertices need 400 bytes here
    // against 1600 for the float form.
    MonoArray* array = CreateScriptingValueArray(ClassOr(&CommonScriptingClasses::color32), nullptr, count, 4);
    if (array != nullptr && count != 0)
        mesh->GetColors32(static_cast<UInt32*>(GetScriptingArrayElementAddress(array, 0, 4)));
    return array;
}

void Mesh_set_colors(ScriptingRaise& raise, MonoObject* self, MonoArray* values)
{
    if (Mesh* mesh = Readable(self, raise, kColorsRefusal))
    {
        UInt32 count = 0;
        const ColorRGBAf* first = GetScriptingArrayValues<ColorRGBAf>(values, count);
        // The null test is needed because GetPtr is a member call and must not be made through a
        // null pointer. With no values the mesh gets null together with the count.
        mesh->SetColors(first != nullptr ? first->GetPtr() : nullptr, count);
    }
}

void Mesh_set_colors32(ScriptingRaise& raise, MonoObject* self, MonoArray* values)
{
    if (Mesh* mesh = Readable(self, raise, kColorsRefusal))
    {
        UInt32 count = 0;
        // The managed four-byte colors are read as whole UInt32 values, the same form that the
        // colors32 getter writes.
        const UInt32* first = GetScriptingArrayValues<UInt32>(values, count);
        mesh->SetColors32(first, count);
    }
}

// Creation, clearing, flags and bounds.

void Mesh_Internal_Create(ScriptingRaise&, MonoObject* wrapper)
{
    // Held until the function returns, so creating, binding and waking the mesh all happen inside
    // this scope.
    scriptobjects::RequestScope request;
    Mesh* mesh = ProduceObject<Mesh>();
    if (mesh == nullptr)
        return;
    // The order matters: the mesh gets its default state first, is then tied to its managed
    // object, and is woken last, when both are in place.
    mesh->Reset();
    // A null wrapper does not stop the creation; the mesh is then reset and woken without a
    // managed object bound to it.
    if (wrapper != nullptr)
        BindScriptingWrapper(wrapper, *mesh);
    mesh->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

// Not gated: a mesh that is not readable can still be cleared.
void Mesh_Clear(ScriptingRaise& raise, MonoObject* self, MonoBoolean keepVertexLayout)
{
    if (Mesh* mesh = SelfMesh(self, raise))
        mesh->Clear(ScriptingBoolToBool(keepVertexLayout));
}

// Asks the very condition that Readable tests, so a script can find out beforehand whether a gated
// call would be refused. It is registered under two managed names.
MonoBoolean Mesh_get_isReadable(ScriptingRaise& raise, MonoObject* self)
{
    const Mesh* mesh = SelfMesh(self, raise);
    return mesh != nullptr && mesh->IsReadable();
}

// Bounds pass as a center and an extent in both directions, so writing back a value that was read
// gives the mesh the same pair. Neither accessor is gated; only the recomputation is.
void Mesh_INTERNAL_get_bounds(ScriptingRaise& raise, MonoObject* self, ScriptingBounds* value)
{
    if (const Mesh* mesh = SelfMesh(self, raise))
        *value = ScriptingBounds{mesh->GetBounds().GetCenter(), mesh->GetBounds().GetExtent()};
}

void Mesh_INTERNAL_set_bounds(ScriptingRaise& raise, MonoObject* self, const ScriptingBounds* value)
{
    if (Mesh* mesh = SelfMesh(self, raise))
        mesh->SetBounds(AABB(value->center, value->extents));
}

void Mesh_RecalculateBounds(ScriptingRaise& raise, MonoObject* self)
{
    if (Mesh* mesh = Readable(self, raise, "Not allowed to call RecalculateBounds() on mesh '%s'"))
        mesh->RecalculateBounds();
}

void Mesh_RecalculateNormals(ScriptingRaise& raise, MonoObject* self)
{
    if (Mesh* mesh = Readable(self, raise, "Not allowed to call RecalculateNormals() on mesh '%s'"))
        mesh->RecalculateNormals();
}

void Mesh_Optimize(ScriptingRaise& raise, MonoObject* self)
{
    // Nothing to do on this device, but the receiver is still checked.
    SelfMesh(self, raise);
}

int Mesh_get_vertexCount(ScriptingRaise& raise, MonoObject* self)
{
    const Mesh* mesh = SelfMesh(self, raise);
    return mesh != nullptr ? static_cast<int>(mesh->GetVertexCount()) : 0;
}

int Mesh_get_subMeshCount(ScriptingRaise& raise, MonoObject* self)
{
    const Mesh* mesh = SelfMesh(self, raise);
    return mesh != nullptr ? mesh->GetSubMeshCount() : 0;
}

// Both limits log an error and leave the count as it was; no exception reaches the script for
// them.
void Mesh_set_subMeshCount(ScriptingRaise& raise, MonoObject* self, int count)
{
    Mesh* mesh = SelfMesh(self, raise);
    if (mesh == nullptr)
        return;
    // Must come before the cast to UInt32 below, which would turn -1 into 4294967295.
    if (count < 0)
    {
        ErrorString("subMeshCount can't be set to negative value");
        return;
    }
    // The limit itself is allowed: only a count above kMaxMeshSubMeshCount is refused.
    if (count > kMaxMeshSubMeshCount)
    {
        ErrorString(FormatString("subMeshCount can't be set above %d; %d was asked for.", kMaxMeshSubMeshCount, count));
        return;
    }
    mesh->SetSubMeshCount(static_cast<UInt32>(count));
}

// Indices.

constexpr int kScriptIndexFlags = kSetIndicesMarkCollisionDirty;

/// The engine reads 32-bit indices; a negative one reads as out of range.
bool SetIndicesFromInts(Mesh& mesh, MonoArray* values, int submesh, int topology)
{
    UInt32 count = 0;
    const int* first = GetScriptingArrayValues<int>(values, count);
    // The submesh is tested while it is still signed, because the cast in the call below would
    // hide a negative one. The upper limit is not tested here; the mesh gets the index and its
    // result is returned.
    if (submesh < 0)
    {
        ErrorString("Failed setting triangles. Submesh index is out of bounds.");
        return false;
    }
    return mesh.SetIndices(first, count, static_cast<UInt32>(submesh), topology, kScriptIndexFlags);
}

// The property form: it names no submesh, in contrast to GetTriangles further down, which takes
// one.
MonoArray* Mesh_get_triangles(ScriptingRaise& raise, MonoObject* self)
{
    const Mesh* mesh = Readable(self, raise, "Not allowed to access triangles on mesh '%s'");
    if (mesh == nullptr)
        return raise.IsSet() ? nullptr : EmptyArray(&CommonScriptingClasses::int32);
    std::vector<int> triangles;
    mesh->GetTriangles(triangles);
    return NewIntArray(triangles);
}

void Mesh_set_triangles(ScriptingRaise& raise, MonoObject* self, MonoArray* values)
{
    if (Mesh* mesh = Readable(self, raise, "Not allowed to access triangles on mesh '%s'"))
    {
        // Done first, so that submesh 0 exists when the indices arrive and the mesh has a single
        // submesh. A mesh that had three ends with one, even when the index array is then refused.
        mesh->SetSubMeshCount(1);
        SetIndicesFromInts(*mesh, values, 0, kPrimitiveTopologyTriangles);
    }
}

// The submesh number goes to the mesh unchecked; the list starts out empty and becomes the result
// as the mesh leaves it.
MonoArray* Mesh_GetTriangles(ScriptingRaise& raise, MonoObject* self, int submesh)
{
    const Mesh* mesh = Readable(self, raise, "Not allowed to call GetTriangles() on mesh '%s'");
    if (mesh == nullptr)
        return raise.IsSet() ? nullptr : EmptyArray(&CommonScriptingClasses::int32);
    std::vector<int> triangles;
    mesh->GetTrianglesOfSubMesh(triangles, submesh);
    return NewIntArray(triangles);
}

// Sets one submesh and leaves the submesh count alone, in contrast to the triangles property,
// which first sets the count to 1.
void Mesh_SetTriangles(ScriptingRaise& raise, MonoObject* self, MonoArray* values, int submesh)
{
    if (Mesh* mesh = Readable(self, raise, "Not allowed to call SetTriangles() on mesh '%s'"))
        SetIndicesFromInts(*mesh, values, submesh, kPrimitiveTopologyTriangles);
}

// Like GetTriangles, but it asks for the raw indices of the submesh; GetTopology tells how they
// are to be read.
MonoArray* Mesh_GetIndices(ScriptingRaise& raise, MonoObject* self, int submesh)
{
    const Mesh* mesh = Readable(self, raise, "Not allowed to call GetIndices() on mesh '%s'");
    if (mesh == nullptr)
        return raise.IsSet() ? nullptr : EmptyArray(&CommonScriptingClasses::int32);
    std::vector<int> indices;
    mesh->GetIndices(indices, submesh);
    return NewIntArray(indices);
}

// The managed call passes topology before submesh, while the helper takes submesh before topology.
// Both are ints, so a mix-up of the two would compile without a word.
void Mesh_SetIndices(ScriptingRaise& raise, MonoObject* self, MonoArray* values, int topology, int submesh)
{
    if (Mesh* mesh = Readable(self, raise, "Not allowed to call SetIndices() on mesh '%s'"))
        SetIndicesFromInts(*mesh, values, submesh, topology);
}

int Mesh_GetTopology(ScriptingRaise& raise, MonoObject* self, int submesh)
{
    const Mesh* mesh = SelfMesh(self, raise);
    if (mesh == nullptr)
        return 0;
    // Valid numbers run from 0 to the count less 1: with two submeshes 0 and 1 pass, and 2 is
    // refused. On a mesh with no submeshes any number is refused.
    if (submesh < 0 || submesh >= mesh->GetSubMeshCount())
    {
        ErrorString("Failed getting topology. Submesh index is out of bounds.");
        // The answer for a failure is a plain 0, so the logged error is what marks it as one.
        return 0;
    }
    return mesh->GetSubMesh(submesh).topology;
}

void Mesh_SetTriangleStrip(ScriptingRaise& raise, MonoObject* self, MonoArray* values, int submesh)
{
    Mesh* mesh = SelfMesh(self, raise);
    if (mesh == nullptr)
        return;
    // Strips don't go through SetIndicesFromInts, so they need their own test before the cast to
    // UInt32.
    if (submesh < 0)
    {
        ErrorString("Failed setting triangles. Submesh index is out of bounds.");
        return;
    }
    UInt32 count = 0;
    const UInt32* first = GetScriptingArrayValues<UInt32>(values, count);
    mesh->SetTriangleStrip(first, count, static_cast<UInt32>(submesh));
}

MonoArray* Mesh_GetTriangleStrip(ScriptingRaise& raise, MonoObject* self, int submesh)
{
    const Mesh* mesh = SelfMesh(self, raise);
    // No empty array is needed here as in the gated getters: without the readable gate, null can
    // only come from the receiver.
    if (mesh == nullptr)
        return nullptr;
    std::vector<int> strip;
    mesh->GetTriangleStrip(strip, submesh);
    return NewIntArray(strip);
}

// Combining.

/// VeltoEngine.CombineInstance.
struct ScriptingCombineInstance
{
    // The source mesh is named by instance ID, so the managed element holds no native pointer that
    // could outlive the mesh.
    int meshInstanceID;
    int subMeshIndex;
    Matrix4x4f transform;
};
// Two ints and sixteen floats: 4 + 4 + 64 = 72 bytes. The managed array is read in place with this
// struct, so the field order has to match as well, which the size alone does not prove.
static_assert(sizeof(ScriptingCombineInstance) == 72, "VeltoEngine.CombineInstance is two ints and a matrix");

// Translates the managed elements into native CombineInstance values, then lets CombineMeshes
// write the result into the receiver. The receiver is not put through the readable gate here.
void Mesh_CombineMeshes(ScriptingRaise& raise, MonoObject* self, MonoArray* combine, MonoBoolean mergeSubMeshes,
                        MonoBoolean useMatrices)
{
    Mesh* target = SelfMesh(self, raise);
    if (target == nullptr)
        return;
    UInt32 count = 0;
    const ScriptingCombineInstance* elements = GetScriptingArrayValues<ScriptingCombineInstance>(combine, count);
    // Allocated at full length, so element i of the script stays at position i even when its mesh
    // turns out to be none.
    std::vector<CombineInstance> instances(count);
    for (UInt32 i = 0; i < count; ++i)
    {
        // A mesh destroyed since the element was filled resolves to none and is skipped.
        instances[i].mesh = PPtr<Mesh>::FromInstanceID(elements[i].meshInstanceID).Resolve();
        instances[i].subMeshIndex = elements[i].subMeshIndex;
        instances[i].transform = elements[i].transform;
    }
    CombineMeshes(instances, *target, ScriptingBoolToBool(mergeSubMeshes), ScriptingBoolToBool(useMatrices));
}

// Skin and bind poses.

MonoArray* Mesh_get_boneWeights(ScriptingRaise& raise, MonoObject* self)
{
    const Mesh* mesh = SelfMesh(self, raise);
    if (mesh == nullptr)
        return nullptr;
    const dynamic_array<BoneInfluence>& skin = mesh->GetSkin();
    // Weights are returned for all vertices or for none. With 100 vertices, a skin of 100 or more
    // entries gives the first 100, and one of 99 or fewer gives an empty array.
    const size_t count = skin.size() >= mesh->GetVertexCount() ? mesh->GetVertexCount() : 0;
    return CreateScriptingValueArray(ClassOr(&CommonScriptingClasses::boneWeight), skin.data(), count,
                                     sizeof(BoneInfluence));
}

// The managed values are read directly as BoneInfluence, which relies on the size check at the
// top.
void Mesh_set_boneWeights(ScriptingRaise& raise, MonoObject* self, MonoArray* values)
{
    if (Mesh* mesh = SelfMesh(self, raise))
    {
        UInt32 count = 0;
        const BoneInfluence* first = GetScriptingArrayValues<BoneInfluence>(values, count);
        mesh->SetBoneWeights(first, count);
    }
}

MonoArray* Mesh_get_bindposes(ScriptingRaise& raise, MonoObject* self)
{
    const Mesh* mesh = SelfMesh(self, raise);
    if (mesh == nullptr)
        return nullptr;
    const dynamic_array<Matrix4x4f>& poses = mesh->GetBindPoses();
    // The length is the number of poses the mesh holds and has no tie to the vertex count, unlike
    // the bone weights. The elements are copied as whole matrices of sizeof(Matrix4x4f) bytes.
    return CreateScriptingValueArray(ClassOr(&CommonScriptingClasses::matrix4x4), poses.data(), poses.size(),
                                     sizeof(Matrix4x4f));
}

void Mesh_set_bindposes(ScriptingRaise& raise, MonoObject* self, MonoArray* values)
{
    if (Mesh* mesh = SelfMesh(self, raise))
    {
        UInt32 count = 0;
        const Matrix4x4f* first = GetScriptingArrayValues<Matrix4x4f>(values, count);
        mesh->SetBindposes(first, count);
    }
}

// Device data.

void Mesh_MarkDynamic(ScriptingRaise& raise, MonoObject* self)
{
    Mesh* mesh = SelfMesh(self, raise);
    // A mesh that is not readable is passed over without a message. Readable is not used here
    // because it would log a refusal.
    if (mesh != nullptr && mesh->IsReadable())
        mesh->MarkDynamic();
}

void Mesh_UploadMeshData(ScriptingRaise& raise, MonoObject* self, MonoBoolean markNoLongerReadable)
{
    Mesh* mesh = SelfMesh(self, raise);
    // The same silent test as in MarkDynamic, so asking for an upload of an unreadable mesh
    // changes nothing.
    if (mesh != nullptr && mesh->IsReadable())
        mesh->UploadMeshData(ScriptingBoolToBool(markNoLongerReadable));
}

// Blend shapes.

int Mesh_get_blendShapeCount(ScriptingRaise& raise, MonoObject* self)
{
    const Mesh* mesh = SelfMesh(self, raise);
    return mesh != nullptr ? mesh->GetBlendShapeChannelCount() : 0;
}

// The mesh decides whether the index is valid and answers null for a bad one, which is turned into
// an argument exception. A bad index is thus an exception here, whereas a bad submesh number in
// GetTopology is only logged.
MonoString* Mesh_GetBlendShapeName(ScriptingRaise& raise, MonoObject* self, int index)
{
    const Mesh* mesh = SelfMesh(self, raise);
    if (mesh == nullptr)
        return nullptr;
    const char* name = mesh->GetBlendShapeName(index);
    if (name == nullptr)
    {
        // The message is passed as an argument to "%s", so a percent sign in it would be printed
        // and not read as a format.
        RaiseArgumentException(raise, "%s", kBlendShapeIndexOutOfRange);
        return nullptr;
    }
    return CreateScriptingStringFromCString(name);
}

int Mesh_GetBlendShapeIndex(ScriptingRaise& raise, MonoObject* self, MonoString* name)
{
    const Mesh* mesh = SelfMesh(self, raise);
    // The temporary string lives until the end of the full expression, so the pointer from c_str()
    // stays valid for the whole lookup. A null receiver gives -1, because 0 could be taken for the
    // first shape.
    return mesh != nullptr ? mesh->GetBlendShapeIndex(ScriptingStringArgToStdString(name).c_str()) : -1;
}
} // namespace

void RegisterMeshInternalCalls(InternalCallRegistrar registrar)
{
// Works as the light's macro does; the variadic part is needed again, since entries such as
// GetChannel<kVertices, Vector3f> hold a comma.
#define VELTO_MESH_ICALL(member, ...) registrar("VeltoEngine.Mesh::" member, __VA_ARGS__)
    VELTO_MESH_ICALL("Internal_Create", InternalCall<&Mesh_Internal_Create>());
    VELTO_MESH_ICALL("Clear", InternalCall<&Mesh_Clear>());
    VELTO_MESH_ICALL("get_isReadable", InternalCall<&Mesh_get_isReadable>());
    // The second name for the same function, so isReadable and canAccess can't disagree.
    VELTO_MESH_ICALL("get_canAccess", InternalCall<&Mesh_get_isReadable>());
    VELTO_MESH_ICALL("get_vertices", InternalCall<&GetChannel<kVertices, Vector3f>>());
    // The description, the element type and the setter are chosen separately in each entry. Only
    // the type is checked against the setter, so pairing kNormals with SetVertices would compile
    // and report refusals under the wrong name.
    VELTO_MESH_ICALL("set_vertices", InternalCall<&SetChannel<kVertices, Vector3f, &Mesh::SetVertices>>());
    VELTO_MESH_ICALL("get_normals", InternalCall<&GetChannel<kNormals, Vector3f>>());
    VELTO_MESH_ICALL("set_normals", InternalCall<&SetChannel<kNormals, Vector3f, &Mesh::SetNormals>>());
    VELTO_MESH_ICALL("get_tangents", InternalCall<&GetChannel<kTangents, Vector4f>>());
    VELTO_MESH_ICALL("set_tangents", InternalCall<&SetChannel<kTangents, Vector4f, &Mesh::SetTangents>>());
    VELTO_MESH_ICALL("get_uv", InternalCall<&GetChannel<kUV, Vector2f>>());
    // The number is the UV set handed to the mesh and has to go with the description beside it.
    VELTO_MESH_ICALL("set_uv", InternalCall<&SetUV<kUV, 0>>());
    VELTO_MESH_ICALL("get_uv2", InternalCall<&GetChannel<kUV2, Vector2f>>());
    VELTO_MESH_ICALL("set_uv2", InternalCall<&SetUV<kUV2, 1>>());
    VELTO_MESH_ICALL("INTERNAL_get_bounds", InternalCall<&Mesh_INTERNAL_get_bounds>());
    VELTO_MESH_ICALL("INTERNAL_set_bounds", InternalCall<&Mesh_INTERNAL_set_bounds>());
    VELTO_MESH_ICALL("get_colors", InternalCall<&Mesh_get_colors>());
    VELTO_MESH_ICALL("set_colors", InternalCall<&Mesh_set_colors>());
    VELTO_MESH_ICALL("get_colors32", InternalCall<&Mesh_get_colors32>());
    VELTO_MESH_ICALL("set_colors32", InternalCall<&Mesh_set_colors32>());
    VELTO_MESH_ICALL("RecalculateBounds", InternalCall<&Mesh_RecalculateBounds>());
    VELTO_MESH_ICALL("RecalculateNormals", InternalCall<&Mesh_RecalculateNormals>());
    VELTO_MESH_ICALL("Optimize", InternalCall<&Mesh_Optimize>());
    // Case matters in these names: get_triangles and set_triangles are the property, while
    // GetTriangles and SetTriangles are the methods that take a submesh.
    VELTO_MESH_ICALL("get_triangles", InternalCall<&Mesh_get_triangles>());
    VELTO_MESH_ICALL("set_triangles", InternalCall<&Mesh_set_triangles>());
    VELTO_MESH_ICALL("GetTriangles", InternalCall<&Mesh_GetTriangles>());
    VELTO_MESH_ICALL("SetTriangles", InternalCall<&Mesh_SetTriangles>());
    VELTO_MESH_ICALL("GetIndices", InternalCall<&Mesh_GetIndices>());
    VELTO_MESH_ICALL("SetIndices", InternalCall<&Mesh_SetIndices>());
    VELTO_MESH_ICALL("GetTopology", InternalCall<&Mesh_GetTopology>());
    VELTO_MESH_ICALL("get_vertexCount", InternalCall<&Mesh_get_vertexCount>());
    VELTO_MESH_ICALL("get_subMeshCount", InternalCall<&Mesh_get_subMeshCount>());
    VELTO_MESH_ICALL("set_subMeshCount", InternalCall<&Mesh_set_subMeshCount>());
    VELTO_MESH_ICALL("SetTriangleStrip", InternalCall<&Mesh_SetTriangleStrip>());
    VELTO_MESH_ICALL("GetTriangleStrip", InternalCall<&Mesh_GetTriangleStrip>());
    VELTO_MESH_ICALL("CombineMeshes", InternalCall<&Mesh_CombineMeshes>());
    VELTO_MESH_ICALL("get_boneWeights", InternalCall<&Mesh_get_boneWeights>());
    VELTO_MESH_ICALL("set_boneWeights", InternalCall<&Mesh_set_boneWeights>());
    VELTO_MESH_ICALL("get_bindposes", InternalCall<&Mesh_get_bindposes>());
    VELTO_MESH_ICALL("set_bindposes", InternalCall<&Mesh_set_bindposes>());
    VELTO_MESH_ICALL("MarkDynamic", InternalCall<&Mesh_MarkDynamic>());
    VELTO_MESH_ICALL("UploadMeshData", InternalCall<&Mesh_UploadMeshData>());
    VELTO_MESH_ICALL("get_blendShapeCount", InternalCall<&Mesh_get_blendShapeCount>());
    VELTO_MESH_ICALL("GetBlendShapeName", InternalCall<&Mesh_GetBlendShapeName>());
    VELTO_MESH_ICALL("GetBlendShapeIndex", InternalCall<&Mesh_GetBlendShapeIndex>());
#undef VELTO_MESH_ICALL
}
