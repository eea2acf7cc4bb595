// TerrainData's detail layers: the patch resolution, the per-sample counts
// of each layer and the detail prototypes.

#include "Runtime/bindings/terrain/TerrainDataCalls.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/bindings/terrain/TerrainScriptRecords.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/terrain/data/TerrainData.h"

#include <vector>

namespace
{
// Shared first step of the calls in this group. The pointer leads into the TerrainData's own
// detail database, so no caller frees it. Null means TerrainDataOf found no terrain data for self;
// callers then answer 0 or null, or change nothing.
DetailDatabase* DetailsOf(MonoObject* self, ScriptingRaise& raise)
{
    TerrainData* data = TerrainDataOf(self, raise);
    return data != nullptr ? &data->GetDetailDatabase() : nullptr;
}

// Width, height and resolution are one number: patches times samples a patch.
int TerrainData_get_detailResolution(ScriptingRaise& raise, MonoObject* self)
{
    // The database is read through a const pointer, and 0 stands in when there is none.
    const DetailDatabase* details = DetailsOf(self, raise);
    return details != nullptr ? details->GetResolution() : 0;
}

int TerrainData_get_detailResolutionPerPatch(ScriptingRaise& raise, MonoObject* self)
{
    const DetailDatabase* details = DetailsOf(self, raise);
    return details != nullptr ? details->GetPatchSamples() : 0;
}

// Both numbers are passed on unchanged, because the database works out the patch count itself. By
// the rule above, a resolution of 1024 with 16 samples a patch stands for 64 patches.
void TerrainData_SetDetailResolution(ScriptingRaise& raise, MonoObject* self, int resolution, int perPatch)
{
    DetailDatabase* details = DetailsOf(self, raise);
    if (details == nullptr)
        return;
    // The patch count divides by the samples a patch: none gives no patches.
    if (perPatch < 1)
        ErrorString(FormatString("A detail resolution per patch of %d gives no detail patches", perPatch));
    details->SetDetailResolution(resolution, perPatch);
}

void TerrainData_ResetDirtyDetails(ScriptingRaise& raise, MonoObject* self)
{
    if (DetailDatabase* details = DetailsOf(self, raise))
        details->ResetDirtyDetails();
}

void TerrainData_RefreshPrototypes(ScriptingRaise& raise, MonoObject* self)
{
    // Goes through TerrainDataOf rather than DetailsOf because the one script call refreshes two
    // stores, the details and the trees.
    if (TerrainData* data = TerrainDataOf(self, raise))
    {
        data->GetDetailDatabase().RefreshPrototypes();
        data->GetTreeStore().RefreshPrototypes();
    }
}

MonoArray* TerrainData_get_detailPrototypes(ScriptingRaise& raise, MonoObject* self)
{
    const DetailDatabase* details = DetailsOf(self, raise);
    return details != nullptr ? DetailPrototypesToScript(details->GetDetailPrototypes()) : nullptr;
}

// Replaces the whole prototype list or leaves it alone. The script array is converted into a local
// vector first, and the database sees it only when the conversion succeeds, so a refused array
// leaves the old prototypes in place.
void TerrainData_set_detailPrototypes(ScriptingRaise& raise, MonoObject* self, MonoArray* prototypes)
{
    DetailDatabase* details = DetailsOf(self, raise);
    std::vector<DetailPrototype> converted;
    if (details != nullptr && DetailPrototypesFromScript(prototypes, converted, raise))
        details->SetDetailPrototypes(converted);
}

void TerrainData_RemoveDetailPrototype(ScriptingRaise& raise, MonoObject* self, int index)
{
    if (DetailDatabase* details = DetailsOf(self, raise))
        details->RemoveDetailPrototype(index);
}

MonoArray* TerrainData_GetSupportedLayers(ScriptingRaise& raise, MonoObject* self, int xBase, int yBase, int width,
                                          int height)
{
    const DetailDatabase* details = DetailsOf(self, raise);
    if (details == nullptr)
        return nullptr;
    // One slot for each prototype, since a layer is named by its prototype's index. The database
    // fills the slots from the front and returns how many it used, so the script array is cut to
    // found entries, not to the prototype count.
    std::vector<int> layers(details->GetDetailPrototypes().size());
    const int found = details->GetSupportedLayers(xBase, yBase, width, height, layers.data());
    MonoArray* array = CreateScriptingArray(mono_get_int32_class(), std::uintptr_t(found));
    // The null test is part of the loop condition, so a failed allocation copies nothing and null
    // is returned.
    for (int i = 0; array != nullptr && i < found; ++i)
        GetScriptingArrayElement<int>(array, std::uintptr_t(i)) = layers[size_t(i)];
    return array;
}

// Returns an int[height, width], rows first. With width 3 and height 2, the count for row 1,
// column 2 is element 1 * 3 + 2 = 5 of the flat storage.
MonoArray* TerrainData_GetDetailLayer(ScriptingRaise& raise, MonoObject* self, int xBase, int yBase, int width,
                                      int height, int layer)
{
    const DetailDatabase* details = DetailsOf(self, raise);
    if (details == nullptr)
        return nullptr;
    // Negative sizes must stop here, because the casts to uintptr_t below would turn them into
    // huge lengths. Zero passes and gives an empty array.
    if (width < 0 || height < 0)
    {
        RaiseArgumentException(raise, "A detail layer rectangle of %d by %d", width, height);
        return nullptr;
    }
    // A new array is zero, so the parts no patch covers read 0.
    MonoArray* counts = CreateScriptingArray2D(mono_get_int32_class(), std::uintptr_t(height), std::uintptr_t(width));
    // An empty array has no element 0 whose address could be taken, so the database is asked only
    // when both sizes are positive.
    if (counts != nullptr && width > 0 && height > 0)
        details->GetLayers(xBase, yBase, width, height, layer, &GetScriptingArrayElement<int>(counts, 0));
    return counts;
}

void TerrainData_Internal_SetDetailLayer(ScriptingRaise& raise, MonoObject* self, int xBase, int yBase, int width,
                                         int height, int layer, MonoArray* counts)
{
    DetailDatabase* details = DetailsOf(self, raise);
    // The signs are tested before the length, since two negative sizes multiply to a positive
    // count: -2 by -3 would ask for 6 elements. The product is taken as long long because 70000 by
    // 70000 is 4,900,000,000, more than a 32-bit int holds.
    if (details == nullptr || width < 0 || height < 0 ||
        !ArrayHoldsExactly(counts, static_cast<long long>(width) * height, "detail layer", raise))
        return;
    // A rectangle with no area still reaches the database, but with a null pointer in place of the
    // address of a missing first element.
    details->SetLayers(xBase, yBase, width, height, layer,
                       width > 0 && height > 0 ? &GetScriptingArrayElement<int>(counts, 0) : nullptr);
}
} // namespace

void RegisterTerrainDataDetailCalls(InternalCallRegistrar registrar)
{
// The macro uses one name twice, as text for the managed method and pasted after TerrainData_ for
// the function. GetDetailLayer thus binds "VeltoEngine.TerrainData::GetDetailLayer" to
// TerrainData_GetDetailLayer, and renaming a function here changes the name scripts must declare.
#define VELTO_TERRAIN_DATA_CALL(name) registrar("VeltoEngine.TerrainData::" #name, InternalCall<&TerrainData_##name>())
    // Width and height are written out by hand because they share the resolution getter, so their
    // names do not match a function of their own.
    registrar("VeltoEngine.TerrainData::get_detailWidth", InternalCall<&TerrainData_get_detailResolution>());
    registrar("VeltoEngine.TerrainData::get_detailHeight", InternalCall<&TerrainData_get_detailResolution>());
    VELTO_TERRAIN_DATA_CALL(SetDetailResolution);
    VELTO_TERRAIN_DATA_CALL(get_detailResolution);
    VELTO_TERRAIN_DATA_CALL(get_detailResolutionPerPatch);
    VELTO_TERRAIN_DATA_CALL(ResetDirtyDetails);
    VELTO_TERRAIN_DATA_CALL(RefreshPrototypes);
    VELTO_TERRAIN_DATA_CALL(get_detailPrototypes);
    VELTO_TERRAIN_DATA_CALL(set_detailPrototypes);
    VELTO_TERRAIN_DATA_CALL(GetSupportedLayers);
    VELTO_TERRAIN_DATA_CALL(GetDetailLayer);
    VELTO_TERRAIN_DATA_CALL(Internal_SetDetailLayer);
    VELTO_TERRAIN_DATA_CALL(RemoveDetailPrototype);
#undef VELTO_TERRAIN_DATA_CALL
}
