// The terrain module's serialized classes read from arbitrary bytes (the
// first byte picks terrain data, terrain collider or tree): the terrain
// data's heightmap answers its queries and edits and its trees are
// validated, a collider is given shapes on a read terrain data, and each is
// written back.

#include "fuzz/FuzzEngineStart.h"
#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/serialize/MemoryCacheReader.h"
#include "Runtime/objects/serialize/MemoryCacheWriter.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/physics/manager/PhysicsClasses.h"
#include "Runtime/physics/manager/PhysicsManager.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/terrain/RegisterTerrain.h"
#include "Runtime/terrain/collider/TerrainCollider.h"
#include "Runtime/terrain/trees/Tree.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
template <class T>
void Read(T& object, const std::uint8_t* data, std::size_t size)
{
    dynamic_array<UInt8> buffer;
    buffer.assign(data, data + size);
    MemoryCacheReader source(buffer);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().InitRead(source, 0, buffer.size());
    object.Transfer(transfer);
    transfer.GetCachedReader().End();
}

template <class T>
void Write(T& object)
{
    dynamic_array<UInt8> written;
    MemoryCacheWriter sink(written);
    BinaryWriteTransfer transfer;
    transfer.GetCachedWriter().InitWrite(sink);
    object.Transfer(transfer);
    transfer.GetCachedWriter().CompleteWriting();
}

void UseTerrainData(TerrainData& data)
{
    data.CheckConsistency();
    Heightmap& heightmap = data.GetHeightmap();
    for (float n : {-0.5f, 0.0f, 0.37f, 1.0f, 2.0f})
    {
        heightmap.GetInterpolatedHeight(n, 1.0f - n);
        heightmap.GetSteepness(n, n);
    }
    heightmap.GetPatchBounds(0, 0, heightmap.GetLevels());
    heightmap.GetPatchError(0, 0, 0);
    const std::vector<float> bump(9, 0.75f);
    heightmap.SetHeights(heightmap.GetWidth() - 2, 1, 3, 3, bump.data(), true);
    std::vector<int> computed;
    heightmap.RecomputeDeferredErrors(computed);
    data.GetTreeStore().ValidateTrees();
    data.GetTreeStore().RecalculateTreePositions();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEngine();
    RegisterRendererClasses();
    RegisterPhysicsClasses();
    RegisterPhysicsRendererClasses();
    InitializeTerrain();
    RegisterAllClasses();
    Object::CallClassInitializers();
    MessageDispatchTable::Create();
    ManagerSlotTable::ResolveClassIDs();
    Object::CallClassPostInitializers();
    MessageDispatchTable::Build();
    auto* manager = static_cast<PhysicsManager*>(CreateGameManagerFromCode(ClassID(PhysicsManager)));
    SetManagerInSlot(kPhysicsManagerSlot, manager);
    manager->AwakeAfterLoad(kDefaultAwakeFromLoad);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t* body = data + 1;
    const std::size_t length = size - 1;
    switch (data[0] % 3)
    {
    case 0:
    {
        TerrainData* terrain = ProduceObject<TerrainData>();
        Read(*terrain, body, length);
        UseTerrainData(*terrain);
        Write(*terrain);
        DestroyObjectAndFree(terrain);
        break;
    }
    case 1:
    {
        TerrainData* terrain = ProduceObject<TerrainData>();
        terrain->GetHeightmap().SetResolution(0);
        GameObject* owner = CreateGameObjectWithTransform("terrain");
        auto* collider = static_cast<TerrainCollider*>(
            GetComponentServices().AddComponentUnchecked(*owner, ClassID(TerrainCollider), nullptr, nullptr));
        Read(*collider, body, length);
        collider->SetTerrainData(terrain);
        Write(*collider);
        DestroyObjectAndFree(terrain);
        collider->Cleanup();
        owner->MarkBeingDestroyed();
        for (int i = owner->GetComponentCount(); i-- > 0;)
        {
            Component* component = owner->GetComponentPtrAtIndex(i);
            owner->RemoveComponentAtIndex(i);
            DestroyObjectAndFree(component);
        }
        DestroyObjectAndFree(owner);
        break;
    }
    default:
    {
        Tree* tree = ProduceObject<Tree>();
        Read(*tree, body, length);
        tree->OnWillRenderObject();
        Write(*tree);
        DestroyObjectAndFree(tree);
        break;
    }
    }
    return 0;
}
