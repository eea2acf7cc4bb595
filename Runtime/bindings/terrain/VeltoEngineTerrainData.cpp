/*
 * Serves the managed TerrainData class by turning the script object back into its native
 * TerrainData and passing the call on to the heightmap, the user set or the detail database. Every
 * call but Internal_Create starts with TerrainDataOf; when that gives null, setters do nothing and
 * getters return zero, false or null. Blocks of heights cross as managed arrays, whose sizes are
 * checked before their memory is touched. One register function binds the calls here and then has
 * the splat, detail and tree groups add theirs.
 */
#include "Runtime/bindings/terrain/VeltoEngineTerrainData.h"

#include "Runtime/bindings/terrain/TerrainDataCalls.h"

#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingExceptions.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/physics/materials/PhysicMaterial.h"
#include "Runtime/terrain/data/TerrainData.h"

#include <cstdint>

// Null means the exception is already raised, so callers just return. It stands outside the
// unnamed namespace, as does ArrayHoldsExactly, so both can be linked from other sources.
TerrainData* TerrainDataOf(MonoObject* self, ScriptingRaise& raise)
{
    return ScriptingObjectToObjectOrThrow<TerrainData>(self, raise);
}

// Guards native code that reads a script's array through a bare pointer: true only when the array
// exists and its total length equals count. A false answer always comes with an exception raised,
// so callers return without adding one. The count is 64-bit so that callers can multiply two ints
// without overflow.
bool ArrayHoldsExactly(MonoArray* array, long long count, const char* what, ScriptingRaise& raise)
{
    if (array == nullptr)
    {
        RaiseNullReferenceExceptionNoMessage(raise);
        return false;
    }
    const std::uintptr_t size = GetScriptingArraySizeUnchecked(array);
    // The sign is tested before the cast, since -1 as an unsigned value would become a huge
    // length. For heights of 3 by 2 the array must hold 6 values; 5 or 7 both fail, and the
    // message gives the actual and the wanted number.
    if (count < 0 || size != std::uintptr_t(count))
    {
        RaiseArgumentException(raise, "The %s array holds %llu values, not %lld", what,
                               static_cast<unsigned long long>(size), count);
        return false;
    }
    return true;
}

namespace
{

// Makes the native object behind a new managed TerrainData. Here self is a fresh wrapper with
// nothing behind it yet, which is why it does not go through TerrainDataOf.
void TerrainData_Internal_Create(ScriptingRaise&, MonoObject* wrapper)
{
    TerrainData* data = ProduceObject<TerrainData>();
    if (data == nullptr)
        return;
    data->Reset();
    // Comes after Reset, so this call has the last word on the resolution before the object
    // awakes.
    data->GetHeightmap().SetResolution(0);
    // Bound before the awake call, so the script object is already connected when that runs.
    // Without a wrapper the object is still created and awakened.
    if (wrapper != nullptr)
        BindScriptingWrapper(wrapper, *data);
    data->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

// Users: a null or destroyed game object counts as instance ID 0.
MonoBoolean TerrainData_HasUser(ScriptingRaise& raise, MonoObject* self, MonoObject* user)
{
    const TerrainData* data = TerrainDataOf(self, raise);
    return data != nullptr && data->HasUser(ScriptingObjectToObject<GameObject>(user));
}

// The user may be null, as the lookup used for it does not raise; only a bad self does.
void TerrainData_AddUser(ScriptingRaise& raise, MonoObject* self, MonoObject* user)
{
    if (TerrainData* data = TerrainDataOf(self, raise))
        data->AddUser(ScriptingObjectToObject<GameObject>(user));
}

void TerrainData_RemoveUser(ScriptingRaise& raise, MonoObject* self, MonoObject* user)
{
    if (TerrainData* data = TerrainDataOf(self, raise))
        data->RemoveUser(ScriptingObjectToObject<GameObject>(user));
}

// Two lookups can come to nothing, the terrain data and the material reference. Only the first
// raises; an unset or destroyed material simply reads as null.
MonoObject* TerrainData_get_physicMaterial(ScriptingRaise& raise, MonoObject* self)
{
    const TerrainData* data = TerrainDataOf(self, raise);
    PhysicMaterial* material = data != nullptr ? data->GetHeightmap().GetDefaultPhysicMaterial().Resolve() : nullptr;
    return material != nullptr ? ObjectToScriptingObject(material) : nullptr;
}

void TerrainData_set_physicMaterial(ScriptingRaise& raise, MonoObject* self, MonoObject* material)
{
    if (TerrainData* data = TerrainDataOf(self, raise))
        data->GetHeightmap().SetDefaultPhysicMaterial(
            PPtr<PhysicMaterial>::FromInstanceID(GetInstanceIDFromScriptingWrapper(material)));
}

int TerrainData_get_heightmapWidth(ScriptingRaise& raise, MonoObject* self)
{
    const TerrainData* data = TerrainDataOf(self, raise);
    return data != nullptr ? data->GetHeightmap().GetWidth() : 0;
}

// The number of samples along the map's second axis, not an altitude. Together with the width it
// bounds what GetHeights accepts.
int TerrainData_get_heightmapHeight(ScriptingRaise& raise, MonoObject* self)
{
    const TerrainData* data = TerrainDataOf(self, raise);
    return data != nullptr ? data->GetHeightmap().GetHeightSamples() : 0;
}

// Scripts read this back through get_heightmapResolution, which is bound to the width getter, so
// they see the size the heightmap really took rather than the number passed in.
void TerrainData_set_heightmapResolution(ScriptingRaise& raise, MonoObject* self, int resolution)
{
    if (TerrainData* data = TerrainDataOf(self, raise))
        data->GetHeightmap().SetResolution(resolution);
}

Vector3f TerrainData_get_heightmapScale(ScriptingRaise& raise, MonoObject* self)
{
    const TerrainData* data = TerrainDataOf(self, raise);
    return data != nullptr ? data->GetHeightmap().GetScale() : Vector3f(0, 0, 0);
}

// The vector is written through a pointer, and on a bad self it is left untouched, so its content
// means nothing once the exception is raised.
void TerrainData_INTERNAL_get_size(ScriptingRaise& raise, MonoObject* self, Vector3f* out)
{
    if (const TerrainData* data = TerrainDataOf(self, raise))
        *out = data->GetHeightmap().GetSize();
}

void TerrainData_INTERNAL_set_size(ScriptingRaise& raise, MonoObject* self, const Vector3f* size)
{
    if (TerrainData* data = TerrainDataOf(self, raise))
        data->GetHeightmap().SetSize(*size);
}

float TerrainData_GetHeight(ScriptingRaise& raise, MonoObject* self, int x, int y)
{
    const TerrainData* data = TerrainDataOf(self, raise);
    return data != nullptr ? data->GetHeightmap().GetHeight(x, y) : 0.0f;
}

float TerrainData_GetInterpolatedHeight(ScriptingRaise& raise, MonoObject* self, float x, float y)
{
    const TerrainData* data = TerrainDataOf(self, raise);
    return data != nullptr ? data->GetHeightmap().GetInterpolatedHeight(x, y) : 0.0f;
}

float TerrainData_GetSteepness(ScriptingRaise& raise, MonoObject* self, float x, float y)
{
    const TerrainData* data = TerrainDataOf(self, raise);
    return data != nullptr ? data->GetHeightmap().GetSteepness(x, y) : 0.0f;
}

Vector3f TerrainData_GetInterpolatedNormal(ScriptingRaise& raise, MonoObject* self, float x, float y)
{
    const TerrainData* data = TerrainDataOf(self, raise);
    return data != nullptr ? data->GetHeightmap().GetInterpolatedNormal(x, y) : Vector3f(0, 0, 0);
}

// The calculation is static and uses nothing of the object; self is looked up only so that a dead
// one raises as in the other calls.
int TerrainData_GetAdjustedSize(ScriptingRaise& raise, MonoObject* self, int size)
{
    return TerrainDataOf(self, raise) != nullptr ? Heightmap::GetAdjustedSize(size) : 0;
}

/// Whether [base, base + count) lies on a map of `samples` (counts may be 0).
bool SpanInside(int base, int count, int samples)
{
    // Added in 64 bits, because a base of 2147483647 and a count of 1 would overflow an int and
    // could then pass the test.
    const long long end = static_cast<long long>(base) + count;
    // The end is exclusive. On a map of 513 samples, base 500 with count 13 ends at 513 and fits,
    // while count 14 ends at 514 and does not. Base 513 with count 0 is a valid empty span.
    return base >= 0 && count >= 0 && end >= 0 && end <= samples;
}

// Copies a block of heights into a new two-dimensional float array. The block must lie wholly on
// the map: it is refused with an argument exception, never cut to fit. An empty block gives an
// empty array.
MonoArray* TerrainData_GetHeights(ScriptingRaise& raise, MonoObject* self, int xBase, int yBase, int width, int height)
{
    const TerrainData* data = TerrainDataOf(self, raise);
    if (data == nullptr)
        return nullptr;
    const Heightmap& heightmap = data->GetHeightmap();
    if (!SpanInside(xBase, width, heightmap.GetWidth()) || !SpanInside(yBase, height, heightmap.GetHeightSamples()))
    {
        RaiseArgumentException(raise, "Trying to access out-of-bounds terrain height information.");
        return nullptr;
    }
    // Height is the first dimension, so scripts index the result by row and then column, and each
    // row of width values is contiguous.
    MonoArray* heights = CreateScriptingArray2D(mono_get_single_class(), std::uintptr_t(height), std::uintptr_t(width));
    // An empty array has no element 0 to take the address of, so the copy runs only when both
    // sizes are positive.
    if (heights != nullptr && width > 0 && height > 0)
        heightmap.GetHeights(xBase, yBase, width, height, &GetScriptingArrayElement<float>(heights, 0));
    return heights;
}

// The array must hold width * height values, however a caller reached the
// call (reflection skips the managed checks), so a short one cannot be over-read.
void SetHeights(ScriptingRaise& raise, MonoObject* self, int xBase, int yBase, int width, int height,
                MonoArray* heights, bool deferred)
{
    // Both managed setters end here and differ only in the deferred flag.
    TerrainData* data = TerrainDataOf(self, raise);
    if (data == nullptr)
        return;
    // Signs are checked before the product, since -2 times -3 would give 6 and match an array of
    // six values. Widening one factor first makes the multiplication 64-bit: 65536 by 65536 is
    // 4294967296, where an int would overflow.
    if (width < 0 || height < 0 ||
        !ArrayHoldsExactly(heights, static_cast<long long>(width) * height, "heights", raise))
        return;
    // An empty block passes null instead of the address of an element that does not exist.
    const float* values = width > 0 && height > 0 ? &GetScriptingArrayElement<float>(heights, 0) : nullptr;
    data->GetHeightmap().SetHeights(xBase, yBase, width, height, values, deferred);
    // Trees stand on the surface, so an immediate change of heights has to move them too. A
    // deferred one skips this step, which keeps a run of small edits cheap.
    if (!deferred)
        data->GetTreeStore().RecalculateTreePositions();
}

void TerrainData_Internal_SetHeights(ScriptingRaise& raise, MonoObject* self, int xBase, int yBase, int width,
                                     int height, MonoArray* heights)
{
    SetHeights(raise, self, xBase, yBase, width, height, heights, false);
}

void TerrainData_Internal_SetHeightsDelayLOD(ScriptingRaise& raise, MonoObject* self, int xBase, int yBase, int width,
                                             int height, MonoArray* heights)
{
    SetHeights(raise, self, xBase, yBase, width, height, heights, true);
}

// The waving grass of the detail database, stored as given.
template <float (DetailDatabase::*Getter)() const>
float GetGrass(ScriptingRaise& raise, MonoObject* self)
{
    const TerrainData* data = TerrainDataOf(self, raise);
    return data != nullptr ? (data->GetDetailDatabase().*Getter)() : 0.0f;
}

// As with GetGrass, the accessor is a template argument, so one body serves strength, amount and
// speed. The tint has its own pair because a colour crosses by pointer, not by value.
template <void (DetailDatabase::*Setter)(float)>
void SetGrass(ScriptingRaise& raise, MonoObject* self, float value)
{
    if (TerrainData* data = TerrainDataOf(self, raise))
        (data->GetDetailDatabase().*Setter)(value);
}

void TerrainData_INTERNAL_get_wavingGrassTint(ScriptingRaise& raise, MonoObject* self, ColorRGBAf* out)
{
    if (const TerrainData* data = TerrainDataOf(self, raise))
        *out = data->GetDetailDatabase().GetWavingGrassTint();
}

void TerrainData_INTERNAL_set_wavingGrassTint(ScriptingRaise& raise, MonoObject* self, const ColorRGBAf* tint)
{
    if (TerrainData* data = TerrainDataOf(self, raise))
        data->GetDetailDatabase().SetWavingGrassTint(*tint);
}
} // namespace

// Binds each managed method name to its function; the strings must match the managed declarations
// exactly.
void RegisterTerrainDataInternalCalls(InternalCallRegistrar registrar)
{
// Pastes one name into both the string and the function, so HasUser binds to TerrainData_HasUser.
// Calls whose two names differ, or that are template instances, are registered by hand below.
#define VELTO_TERRAIN_DATA_CALL(name) registrar("VeltoEngine.TerrainData::" #name, InternalCall<&TerrainData_##name>())
    VELTO_TERRAIN_DATA_CALL(Internal_Create);
    VELTO_TERRAIN_DATA_CALL(HasUser);
    VELTO_TERRAIN_DATA_CALL(AddUser);
    VELTO_TERRAIN_DATA_CALL(RemoveUser);
    VELTO_TERRAIN_DATA_CALL(get_physicMaterial);
    VELTO_TERRAIN_DATA_CALL(set_physicMaterial);
    VELTO_TERRAIN_DATA_CALL(get_heightmapWidth);
    VELTO_TERRAIN_DATA_CALL(get_heightmapHeight);
    // The resolution reads back the width.
    registrar("VeltoEngine.TerrainData::get_heightmapResolution", InternalCall<&TerrainData_get_heightmapWidth>());
    VELTO_TERRAIN_DATA_CALL(set_heightmapResolution);
    VELTO_TERRAIN_DATA_CALL(get_heightmapScale);
    VELTO_TERRAIN_DATA_CALL(INTERNAL_get_size);
    VELTO_TERRAIN_DATA_CALL(INTERNAL_set_size);
    VELTO_TERRAIN_DATA_CALL(GetHeight);
    VELTO_TERRAIN_DATA_CALL(GetInterpolatedHeight);
    VELTO_TERRAIN_DATA_CALL(GetHeights);
    VELTO_TERRAIN_DATA_CALL(Internal_SetHeights);
    VELTO_TERRAIN_DATA_CALL(Internal_SetHeightsDelayLOD);
    VELTO_TERRAIN_DATA_CALL(GetSteepness);
    VELTO_TERRAIN_DATA_CALL(GetInterpolatedNormal);
    VELTO_TERRAIN_DATA_CALL(GetAdjustedSize);
    // The getter and setter in each pair must name the same property; they share their types, so a
    // mix-up would still compile.
    registrar("VeltoEngine.TerrainData::get_wavingGrassStrength",
              InternalCall<&GetGrass<&DetailDatabase::GetWavingGrassStrength>>());
    registrar("VeltoEngine.TerrainData::set_wavingGrassStrength",
              InternalCall<&SetGrass<&DetailDatabase::SetWavingGrassStrength>>());
    registrar("VeltoEngine.TerrainData::get_wavingGrassAmount",
              InternalCall<&GetGrass<&DetailDatabase::GetWavingGrassAmount>>());
    registrar("VeltoEngine.TerrainData::set_wavingGrassAmount",
              InternalCall<&SetGrass<&DetailDatabase::SetWavingGrassAmount>>());
    registrar("VeltoEngine.TerrainData::get_wavingGrassSpeed",
              InternalCall<&GetGrass<&DetailDatabase::GetWavingGrassSpeed>>());
    registrar("VeltoEngine.TerrainData::set_wavingGrassSpeed",
              InternalCall<&SetGrass<&DetailDatabase::SetWavingGrassSpeed>>());
    VELTO_TERRAIN_DATA_CALL(INTERNAL_get_wavingGrassTint);
    VELTO_TERRAIN_DATA_CALL(INTERNAL_set_wavingGrassTint);
#undef VELTO_TERRAIN_DATA_CALL
    // These groups go through the same registrar, so leaving one out would leave its managed
    // methods unbound.
    RegisterTerrainDataSplatCalls(registrar);
    RegisterTerrainDataDetailCalls(registrar);
    RegisterTerrainDataTreeCalls(registrar);
}
