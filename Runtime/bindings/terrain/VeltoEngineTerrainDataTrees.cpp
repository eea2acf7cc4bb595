// TerrainData's trees: the instances (36-byte records copied as they are)
// and the tree prototypes.

#include "Runtime/bindings/terrain/TerrainDataCalls.h"

#include "Runtime/Mono/runtime/CommonScriptingClasses.h"
#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingManager.h"
#include "Runtime/bindings/terrain/TerrainScriptRecords.h"
#include "Runtime/terrain/data/TerrainData.h"

#include <cstring>
#include <vector>

// The managed TreeInstance is the engine's record byte for byte.
static_assert(sizeof(TreeInstance) == 36, "a tree instance crosses to scripts as 36 bytes");

namespace
{
// Shared first step of the calls in this group. The store is part of the TerrainData and is not
// owned by the caller; null makes getters answer null or 0 and the other calls do nothing.
TreeStore* TreesOf(MonoObject* self, ScriptingRaise& raise)
{
    TerrainData* data = TerrainDataOf(self, raise);
    return data != nullptr ? &data->GetTreeStore() : nullptr;
}

MonoArray* TerrainData_get_treeInstances(ScriptingRaise& raise, MonoObject* self)
{
    const TreeStore* trees = TreesOf(self, raise);
    // The array needs the managed TreeInstance class, which the scripting manager holds. Without
    // the manager or that class no array can be typed, so the answer is null.
    const ScriptingManager* manager = GetScriptingManagerPtr();
    if (trees == nullptr || manager == nullptr || manager->GetCommonClasses().treeInstance == nullptr)
        return nullptr;
    const std::vector<TreeInstance>& instances = trees->GetInstances();
    MonoArray* array = CreateScriptingArray(manager->GetCommonClasses().treeInstance, instances.size());
    // Copies all records in one block, 10 trees being 360 bytes. An empty store skips the copy, as
    // neither side has a first element, and scripts get an array of length 0 rather than null.
    if (array != nullptr && !instances.empty())
        std::memcpy(&GetScriptingArrayElement<TreeInstance>(array, 0), instances.data(),
                    instances.size() * sizeof(TreeInstance));
    return array;
}

// Replaces all trees at once. An empty array is valid and removes every tree, while a null one
// raises and leaves the store unchanged.
void TerrainData_set_treeInstances(ScriptingRaise& raise, MonoObject* self, MonoArray* array)
{
    TreeStore* trees = TreesOf(self, raise);
    if (trees == nullptr)
        return;
    // Must come before the size is read, because GetScriptingArraySizeUnchecked is handed the
    // array with no other test.
    if (array == nullptr)
    {
        RaiseNullException(raise, "(null)");
        return;
    }
    const std::uintptr_t count = GetScriptingArraySizeUnchecked(array);
    // A reference to the store's own vector, so the resize and the copy change the store directly.
    std::vector<TreeInstance>& instances = trees->GetInstances();
    instances.resize(count);
    if (count > 0)
        std::memcpy(instances.data(), &GetScriptingArrayElement<TreeInstance>(array, 0), count * sizeof(TreeInstance));
    // Runs after the copy so that the store updates from the new records, and also for an empty
    // array, when the old trees have just gone.
    trees->UpdateTreeInstances();
}

MonoArray* TerrainData_get_treePrototypes(ScriptingRaise& raise, MonoObject* self)
{
    const TreeStore* trees = TreesOf(self, raise);
    return trees != nullptr ? TreePrototypesToScript(trees->GetPrototypes()) : nullptr;
}

void TerrainData_set_treePrototypes(ScriptingRaise& raise, MonoObject* self, MonoArray* prototypes)
{
    TreeStore* trees = TreesOf(self, raise);
    // Filled by the conversion and passed on only if that succeeds, so a refused array keeps the
    // current prototypes.
    std::vector<TreePrototype> converted;
    if (trees != nullptr && TreePrototypesFromScript(prototypes, converted, raise))
        trees->SetTreePrototypes(converted);
}

void TerrainData_RemoveTreePrototype(ScriptingRaise& raise, MonoObject* self, int index)
{
    if (TreeStore* trees = TreesOf(self, raise))
        trees->RemoveTreePrototype(index);
}

void TerrainData_RecalculateTreePositions(ScriptingRaise& raise, MonoObject* self)
{
    if (TreeStore* trees = TreesOf(self, raise))
        trees->RecalculateTreePositions();
}

MonoBoolean TerrainData_HasTreeInstances(ScriptingRaise& raise, MonoObject* self)
{
    const TreeStore* trees = TreesOf(self, raise);
    return trees != nullptr && !trees->GetInstances().empty();
}

// The managed struct arrives by pointer and is read as the native record, which relies on the size
// asserted above.
void TerrainData_AddTree(ScriptingRaise& raise, MonoObject* self, const TreeInstance* tree)
{
    if (TreeStore* trees = TreesOf(self, raise))
        trees->AddTree(*tree);
}

// The INTERNAL_CALL_ prefix belongs to the registered name, so the function carries it too. The
// count returned is the store's own, or 0 when there is no terrain data.
int TerrainData_INTERNAL_CALL_RemoveTrees(ScriptingRaise& raise, MonoObject* data, const Vector2f* position,
                                          float radius, int prototypeIndex)
{
    TreeStore* trees = TreesOf(data, raise);
    return trees != nullptr ? trees->RemoveTrees(*position, radius, prototypeIndex) : 0;
}
} // namespace

void RegisterTerrainDataTreeCalls(InternalCallRegistrar registrar)
{
// One token gives both the managed name and the function, so the two cannot drift apart.
#define VELTO_TERRAIN_DATA_CALL(name) registrar("VeltoEngine.TerrainData::" #name, InternalCall<&TerrainData_##name>())
    VELTO_TERRAIN_DATA_CALL(get_treeInstances);
    VELTO_TERRAIN_DATA_CALL(set_treeInstances);
    VELTO_TERRAIN_DATA_CALL(get_treePrototypes);
    VELTO_TERRAIN_DATA_CALL(set_treePrototypes);
    VELTO_TERRAIN_DATA_CALL(RemoveTreePrototype);
    VELTO_TERRAIN_DATA_CALL(RecalculateTreePositions);
    VELTO_TERRAIN_DATA_CALL(HasTreeInstances);
    VELTO_TERRAIN_DATA_CALL(AddTree);
    VELTO_TERRAIN_DATA_CALL(INTERNAL_CALL_RemoveTrees);
#undef VELTO_TERRAIN_DATA_CALL
}
