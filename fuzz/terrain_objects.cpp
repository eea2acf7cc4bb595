// The terrain module's serialized classes read from arbitrary bytes (the
// first byte's low two bits pick terrain data, terrain collider, tree or
// detail calls; its high six bits, when exactly 111101 (0xF4 to 0xF7), the
// full densities of the corner patches and the detail calls' full patch
// count):
// the terrain data's heightmap answers its queries and edits, its trees are
// validated and its details' rectangles read, written and built into the
// corner patches' meshes, a collider is given shapes on a read terrain data,
// and each is written back. The detail calls make a database from the bytes
// alone: resolutions, prototypes whose every field is raw bits (render kinds
// out of range, NaN sizes and colours), then painted rectangles anywhere
// (past the edges, negative, at the end of int), layer reads, shortened
// prototype lists and patch meshes of any kind at raw densities. A read
// terrain data is awoken as a loaded one is (its stored splat map sides size
// its maps). Whatever an input leaves goes through the quit's teardown, the
// collider's game object with its components, in an order the last byte
// picks.

#include "fuzz/FuzzEngineStart.h"
#include "fuzz/FuzzQuitTeardown.h"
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
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/terrain/trees/Tree.h"
#include "Runtime/textures/RegisterTextures.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

/// The awake of a loaded asset, whose splat maps are sized from the stored
/// sides the read kept to 16..2048. At the largest sides, which half the
/// mutated inputs store, an awake took 30 ms and a run made 32 executions a
/// second, and at 256 the blend still took most of a run: past 64 a side,
/// or with more than eight layers (an alpha map and a blend pass each), the
/// kept sides are checked instead of awoken (the sizing code is the same at
/// every side).
void AwakeAsLoaded(TerrainData& data)
{
    const SplatDatabase& splats = data.GetSplatDatabase();
    for (int side : {splats.GetAlphamapResolution(), splats.GetBaseMapResolution()})
        if (side < SplatDatabase::kMinSplatResolution || side > SplatDatabase::kMaxSplatResolution)
            std::abort();
    const bool cheap =
        splats.GetAlphamapResolution() <= 64 && splats.GetBaseMapResolution() <= 64 && splats.GetLayerCount() <= 8;
    if (cheap)
        data.AwakeAfterLoad(kDidLoadFromDisk);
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

/// The first corner patch's meshes of every kind at half density and the
/// last one's at a fifth, or (unless full) at an eighth and a twentieth.
/// Inner patches run the same code as the corners, and the other two
/// corners meet no edge these two do not; density only scales the objects'
/// counts (the calls reach full density and beyond with raw values).
/// Building all 64 patches at full density and 0.37 took two thirds of an
/// input's time, the two corners at half and a fifth still most of it: a
/// painted patch holds thousands of objects, up to the mesh's vertex limit,
/// which the full densities still reach.
void BuildPatchMeshes(TerrainData& data, bool full)
{
    const float scale = full ? 1.0f : 0.25f;
    DetailDatabase& details = data.GetDetailDatabase();
    details.UpdateDetailPrototypesIfDirty();
    const int last = std::min(details.GetPatchCount(), 8) - 1;
    for (int corner = 0; corner <= last; corner += std::max(last, 1))
        for (int kind = 0; kind < 3; ++kind)
            if (Mesh* mesh = details.BuildMesh(corner, corner, data.GetHeightmap().GetSize(), -1,
                                               DetailRenderKind(kind), scale * (corner == 0 ? 0.5f : 0.2f)))
                DestroyObjectAndFree(mesh);
}

void UseDetails(TerrainData& data, bool full)
{
    DetailDatabase& details = data.GetDetailDatabase();
    const int side = details.GetResolution();
    if (side > 0 && side <= 256)
    {
        std::vector<int> layers(details.GetDetailPrototypes().size() + 1);
        details.GetSupportedLayers(0, 0, side, side, nullptr);
        details.GetSupportedLayers(0, 0, side, side, layers.data());
        std::vector<int> counts(size_t(side) * size_t(side), 0);
        details.GetLayers(0, 0, side, side, 0, counts.data());
        details.SetLayers(1, 1, side / 2, side / 2, 0, counts.data());
    }
    BuildPatchMeshes(data, full);
}

/// The input's bytes in order; zeros once they run out.
struct InputBytes
{
    const std::uint8_t* at;
    std::size_t left;
    template <class T>
    T Take()
    {
        T value{};
        const std::size_t n = std::min(sizeof(T), left);
        std::memcpy(&value, at, n);
        at += n;
        left -= n;
        return value;
    }
};

DetailPrototype TakePrototype(InputBytes& in, Texture2D* texture)
{
    DetailPrototype prototype;
    prototype.prototypeTexture = in.Take<std::uint8_t>() % 4 != 0 ? texture : nullptr;
    prototype.renderMode = in.Take<std::int8_t>();
    prototype.usePrototypeMesh = in.Take<std::uint8_t>() % 8 == 0;
    for (float* field : {&prototype.minWidth, &prototype.maxWidth, &prototype.minHeight, &prototype.maxHeight,
                         &prototype.noiseSpread, &prototype.healthyColor.g, &prototype.dryColor.a})
        *field = in.Take<float>();
    return prototype;
}

void RunDetailCalls(InputBytes in, bool full)
{
    TerrainData* data = ProduceObject<TerrainData>();
    data->GetHeightmap().SetResolution(33);
    data->GetHeightmap().SetSize(Vector3f(32.0f, 8.0f, 32.0f));
    Texture2D* texture = ProduceObject<Texture2D>();
    texture->Reset();
    texture->InitTexture(2, 2, TextureFormat::RGBA32, 0, 1);
    DetailDatabase& details = data->GetDetailDatabase();
    // Up to 511 patches a side (261,121 patches to make, a quarter of the
    // calls' time), or unless full 127 (16,129): the patch grid's size
    // changes no code the patches run, only how many of them are made.
    details.SetDetailResolution(in.Take<std::int16_t>() % (full ? 512 : 128), in.Take<std::int8_t>());
    std::vector<DetailPrototype> prototypes(in.Take<std::uint8_t>() % 5);
    for (DetailPrototype& prototype : prototypes)
        prototype = TakePrototype(in, texture);
    details.SetDetailPrototypes(prototypes);
    for (int step = 0; step < 24 && in.left > 0; ++step)
    {
        const int x = in.Take<std::int16_t>(), y = in.Take<std::int16_t>();
        const int width = in.Take<std::uint8_t>() % 40, height = in.Take<std::uint8_t>() % 40;
        const int layer = in.Take<std::int8_t>();
        // Now and then within 40 of the end of int, where the database's own
        // sums must not overflow.
        const bool nearEnd = in.Take<std::uint8_t>() == 255;
        const auto far = [nearEnd](int at) { return nearEnd ? 2147483647 - 20 + at % 20 : at; };
        std::vector<int> counts(size_t(width) * size_t(height) + 1);
        switch (in.Take<std::uint8_t>() % 5)
        {
        case 0:
            for (int& count : counts)
                count = in.Take<std::int16_t>();
            details.SetLayers(far(x), y, width, height, layer, counts.data());
            break;
        case 1:
            details.GetLayers(x, far(y), width, height, layer, counts.data());
            break;
        case 2:
        {
            std::vector<int> found(prototypes.size() + 1);
            if (details.GetSupportedLayers(far(x), far(y), width, height, nullptr) <= int(prototypes.size()))
                details.GetSupportedLayers(far(x), far(y), width, height, found.data());
            break;
        }
        case 3:
            // A shorter list leaves painted layers whose prototype is gone.
            prototypes.resize(prototypes.size() / 2);
            details.SetDetailPrototypes(prototypes);
            break;
        default:
            if (Mesh* mesh = details.BuildMesh(in.Take<std::int8_t>(), in.Take<std::int8_t>(),
                                               data->GetHeightmap().GetSize(), -1,
                                               // Only the three kinds: callers never pass another.
                                               DetailRenderKind(in.Take<std::uint8_t>() % 3), in.Take<float>()))
                DestroyObjectAndFree(mesh);
            break;
        }
    }
    BuildPatchMeshes(*data, full);
    DestroyObjectAndFree(data);
    DestroyObjectAndFree(texture);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEngine();
    InitializeTextures();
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
    // The full densities build meshes up to the vertex limit: an input in
    // that range took about 50 ms, a hundred times any other. Asked for by
    // one bit, which the fuzzer flips often, they took most of a run and
    // more the more of the corpus they became; an exact value keeps them
    // reachable without that. Their input is replayed, not seeded
    // (fuzz/replays/fuzz_terrain_objects): a seed's mutants keep its first
    // byte, and in some runs they were most of the corpus and two thirds of
    // the time.
    const bool full = (data[0] & 0xFC) == 0xF4;
    const FuzzQuitTeardown teardown;
    switch (data[0] % 4)
    {
    case 0:
    {
        TerrainData* terrain = ProduceObject<TerrainData>();
        Read(*terrain, body, length);
        AwakeAsLoaded(*terrain);
        UseTerrainData(*terrain);
        UseDetails(*terrain, full);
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
        // The read's owner link may name any object: the load's hierarchy
        // check refuses a link that does not come back, so the collider
        // stays its owner's, as a loaded one would.
        collider->SetGameObjectInternal(owner);
        collider->SetTerrainData(terrain);
        Write(*collider);
        break;
    }
    case 3:
        RunDetailCalls(InputBytes{body, length}, full);
        break;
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
    teardown.Run(data[size - 1]);
    return 0;
}
