// TerrainData's texture layers: the alpha maps' weights, their resolution,
// the base map and the splat prototypes.

#include "Runtime/bindings/terrain/TerrainDataCalls.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/terrain/TerrainScriptRecords.h"
#include "Runtime/terrain/data/TerrainData.h"

namespace
{
// Shared first step of the calls in this group. The splat database belongs to the TerrainData, so
// the pointer is borrowed for the length of one call. On null the getters answer 0 or null and the
// setters do nothing.
SplatDatabase* SplatsOf(MonoObject* self, ScriptingRaise& raise)
{
    TerrainData* data = TerrainDataOf(self, raise);
    return data != nullptr ? &data->GetSplatDatabase() : nullptr;
}

// This count is also the third dimension of the arrays that GetAlphamaps returns and
// Internal_SetAlphamaps takes.
int TerrainData_get_alphamapLayers(ScriptingRaise& raise, MonoObject* self)
{
    const SplatDatabase* splats = SplatsOf(self, raise);
    return splats != nullptr ? splats->GetLayerCount() : 0;
}

// Width, height and resolution are one number.
int TerrainData_get_alphamapResolution(ScriptingRaise& raise, MonoObject* self)
{
    const SplatDatabase* splats = SplatsOf(self, raise);
    return splats != nullptr ? splats->GetAlphamapResolution() : 0;
}

// The single way in this group to change the size; alphamapWidth and alphamapHeight have getters
// but no setters.
void TerrainData_set_alphamapResolution(ScriptingRaise& raise, MonoObject* self, int resolution)
{
    if (SplatDatabase* splats = SplatsOf(self, raise))
        splats->SetAlphamapResolution(resolution);
}

int TerrainData_get_baseMapResolution(ScriptingRaise& raise, MonoObject* self)
{
    const SplatDatabase* splats = SplatsOf(self, raise);
    return splats != nullptr ? splats->GetBaseMapResolution() : 0;
}

void TerrainData_set_baseMapResolution(ScriptingRaise& raise, MonoObject* self, int resolution)
{
    if (SplatDatabase* splats = SplatsOf(self, raise))
        splats->SetBaseMapResolution(resolution);
}

// Returns a float[height, width, layers], so the weights of one sample lie next to each other.
// With width 4 and 3 layers, row 1, column 2, layer 1 is element (1 * 4 + 2) * 3 + 1 = 19 of the
// flat storage.
MonoArray* TerrainData_GetAlphamaps(ScriptingRaise& raise, MonoObject* self, int x, int y, int width, int height)
{
    const SplatDatabase* splats = SplatsOf(self, raise);
    if (splats == nullptr)
        return nullptr;
    // Refused before the sizes are cast to uintptr_t, where a negative one would become a huge
    // length. Zero sizes are accepted and give an empty array.
    if (x < 0 || y < 0 || width < 0 || height < 0)
    {
        RaiseArgumentException(raise, "Invalid argument for GetAlphaMaps");
        return nullptr;
    }
    const int layers = splats->GetLayerCount();
    MonoArray* map = CreateScriptingArray3D(mono_get_single_class(), std::uintptr_t(height), std::uintptr_t(width),
                                            std::uintptr_t(layers));
    // If one dimension is zero the array has no first element to point at, so the copy is skipped
    // and the empty array is returned. A terrain without layers ends up here too.
    if (map != nullptr && width > 0 && height > 0 && layers > 0)
        splats->GetAlphamaps(x, y, width, height, &GetScriptingArrayElement<float>(map, 0));
    return map;
}

// Writes back a block laid out as GetAlphamaps returns it. The array must match the rectangle and
// the current layer count exactly: 2 by 2 samples with 4 layers need 16 floats, so an array
// fetched before a layer was added no longer fits.
void TerrainData_Internal_SetAlphamaps(ScriptingRaise& raise, MonoObject* self, int x, int y, int width, int height,
                                       MonoArray* map)
{
    SplatDatabase* splats = SplatsOf(self, raise);
    // The sign tests come first because two negative sizes would multiply to a plausible positive
    // count. The cast on width makes the whole product long long, so large maps do not overflow
    // int.
    if (splats == nullptr || width < 0 || height < 0 ||
        !ArrayHoldsExactly(map, static_cast<long long>(width) * height * splats->GetLayerCount(), "alpha map", raise))
        return;
    // An empty array can pass the length test when the expected count is 0, yet it has no element
    // 0 to take the address of.
    if (width > 0 && height > 0 && splats->GetLayerCount() > 0)
        splats->SetAlphamaps(x, y, width, height, &GetScriptingArrayElement<float>(map, 0));
}

void TerrainData_RecalculateBasemapIfDirty(ScriptingRaise& raise, MonoObject* self)
{
    if (SplatDatabase* splats = SplatsOf(self, raise))
        splats->RecalculateBasemapIfDirty();
}

void TerrainData_SetBasemapDirty(ScriptingRaise& raise, MonoObject* self, MonoBoolean dirty)
{
    // A managed bool arrives as a byte-sized MonoBoolean, so it is compared with 0 to get a C++
    // bool.
    if (SplatDatabase* splats = SplatsOf(self, raise))
        splats->SetBasemapDirty(dirty != 0);
}

// Valid indices for GetAlphamapTexture run from 0 to this count less one.
int TerrainData_get_alphamapTextureCount(ScriptingRaise& raise, MonoObject* self)
{
    const SplatDatabase* splats = SplatsOf(self, raise);
    return splats != nullptr ? static_cast<int>(splats->GetAlphaTextures().size()) : 0;
}

// An index outside the list is refused rather than read past it.
MonoObject* TerrainData_GetAlphamapTexture(ScriptingRaise& raise, MonoObject* self, int index)
{
    const SplatDatabase* splats = SplatsOf(self, raise);
    if (splats == nullptr)
        return nullptr;
    // The size is cast to int so that both sides of the comparison are signed. With three textures
    // the indices 0 to 2 pass; with none, every index is refused.
    if (index < 0 || index >= static_cast<int>(splats->GetAlphaTextures().size()))
    {
        RaiseArgumentException(raise, "Alpha map texture index %d is outside 0..%d", index,
                               static_cast<int>(splats->GetAlphaTextures().size()) - 1);
        return nullptr;
    }
    Texture2D* texture = splats->GetAlphaTexture(index);
    // A slot without a texture answers null with no exception raised here, unlike an index outside
    // the list.
    return texture != nullptr ? ObjectToScriptingObject(texture) : nullptr;
}

MonoArray* TerrainData_get_splatPrototypes(ScriptingRaise& raise, MonoObject* self)
{
    const SplatDatabase* splats = SplatsOf(self, raise);
    return splats != nullptr ? SplatPrototypesToScript(splats->GetSplatPrototypes()) : nullptr;
}

// Converts into a local vector first and hands it over only on success, so an array that fails to
// convert leaves the current layers as they were.
void TerrainData_set_splatPrototypes(ScriptingRaise& raise, MonoObject* self, MonoArray* prototypes)
{
    SplatDatabase* splats = SplatsOf(self, raise);
    std::vector<SplatPrototype> converted;
    if (splats != nullptr && SplatPrototypesFromScript(prototypes, converted, raise))
        splats->SetSplatPrototypes(converted);
}
} // namespace

void RegisterTerrainDataSplatCalls(InternalCallRegistrar registrar)
{
// The pasted name must equal the managed method's name, prefix Internal_ included, because the
// same token makes both the registered text and the function.
#define VELTO_TERRAIN_DATA_CALL(name) registrar("VeltoEngine.TerrainData::" #name, InternalCall<&TerrainData_##name>())
    VELTO_TERRAIN_DATA_CALL(get_alphamapLayers);
    VELTO_TERRAIN_DATA_CALL(GetAlphamaps);
    VELTO_TERRAIN_DATA_CALL(get_alphamapResolution);
    VELTO_TERRAIN_DATA_CALL(set_alphamapResolution);
    // Width and height reuse the resolution getter under their own managed names, which the macro
    // cannot express.
    registrar("VeltoEngine.TerrainData::get_alphamapWidth", InternalCall<&TerrainData_get_alphamapResolution>());
    registrar("VeltoEngine.TerrainData::get_alphamapHeight", InternalCall<&TerrainData_get_alphamapResolution>());
    VELTO_TERRAIN_DATA_CALL(get_baseMapResolution);
    VELTO_TERRAIN_DATA_CALL(set_baseMapResolution);
    VELTO_TERRAIN_DATA_CALL(Internal_SetAlphamaps);
    VELTO_TERRAIN_DATA_CALL(RecalculateBasemapIfDirty);
    VELTO_TERRAIN_DATA_CALL(SetBasemapDirty);
    VELTO_TERRAIN_DATA_CALL(GetAlphamapTexture);
    VELTO_TERRAIN_DATA_CALL(get_alphamapTextureCount);
    VELTO_TERRAIN_DATA_CALL(get_splatPrototypes);
    VELTO_TERRAIN_DATA_CALL(set_splatPrototypes);
#undef VELTO_TERRAIN_DATA_CALL
}
