// The physics kit's cooked mesh format read from arbitrary bytes through the
// engine's memory stream by the engine's SDK (the first byte's low bit picks
// a triangle mesh or a hull): a mesh that reads is put on a static shape,
// cast at, stepped with and released.

#include "fuzz/PhysicsFuzzStart.h"
#include "Host/PhysicsKit/include/PhysicsKit/PhysicsKit.h"
#include "Runtime/physics/manager/PhysicsKitState.h"
#include "Runtime/physics/meshes/MemoryStream.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
NxPhysicsSDK* g_SDK = nullptr;
NxScene* g_Scene = nullptr;

void CastAt(NxShapeDesc& desc)
{
    const NxShapeDesc* shapes[] = {&desc};
    NxActorDesc actorDesc;
    actorDesc.shapes = shapes;
    actorDesc.shapeCount = 1;
    NxActor* actor = g_Scene->createActor(actorDesc);
    if (actor == nullptr)
        return;
    NxRaycastHit hit;
    for (const NxVec3& direction : {NxVec3(0, -1, 0), NxVec3(1, 0, 0), NxVec3(0.6f, 0, 0.8f)})
        g_Scene->raycastClosestShape(NxRay{direction * -50.0f, direction}, NX_ALL_SHAPES, hit);
    g_Scene->simulate(0.02f);
    g_Scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
    g_Scene->releaseActor(*actor);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartPhysicsFuzzEngine();
    g_SDK = GetPhysicsSDK();
    g_Scene = GetPhysicsScene();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (g_Scene == nullptr || size == 0)
        return 0;
    // A header may declare a payload of up to 32 MB that the input does not
    // hold, and the reader zero-fills and checksums all of it before it
    // refuses the stream: such inputs took most of the run. A first byte of
    // 0xF0 or 0xF1 hands any header on (seed triangle_declares_long_payload);
    // the others stop at a payload 64 KB longer than the input.
    constexpr std::size_t kHeaderEnd = 1 + 4 + 2 + 2 + 4;
    if (size >= kHeaderEnd && (data[0] & 0xFEu) != 0xF0u)
    {
        std::uint32_t declared = 0;
        std::memcpy(&declared, data + kHeaderEnd - 4, sizeof declared);
        if (declared > size - kHeaderEnd + (std::size_t(1) << 16))
            return 0;
    }
    MemoryStream stream(data + 1, static_cast<UInt32>(size - 1));
    if ((data[0] & 1) == 0)
    {
        if (NxTriangleMesh* mesh = g_SDK->createTriangleMesh(stream))
        {
            NxTriangleMeshShapeDesc desc;
            desc.meshData = mesh;
            CastAt(desc);
            g_SDK->releaseTriangleMesh(*mesh);
        }
    }
    else if (NxConvexMesh* mesh = g_SDK->createConvexMesh(stream))
    {
        NxConvexShapeDesc desc;
        desc.meshData = mesh;
        CastAt(desc);
        g_SDK->releaseConvexMesh(*mesh);
    }
    return 0;
}
