// The serialized read of SkinnedMeshRenderer on arbitrary bytes, then used
// the way the frame's skinning and the bake use it: given a skinned mesh of
// two bones and one blend shape, its weights read and written at every
// index, its bounds taken, baked into a mesh, and written back. Bone and
// root references, whatever they name, are resolved.

#include "fuzz/FuzzEngineStart.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/serialize/MemoryCacheReader.h"
#include "Runtime/objects/serialize/MemoryCacheWriter.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/renderers/skinned/SkinnedMeshRenderer.h"
#include "Runtime/shaders/RegisterShaders.h"
#include "Runtime/textures/RegisterTextures.h"

#include <cstddef>
#include <cstdint>

namespace
{
Mesh* g_Mesh = nullptr;
GameObject* g_Owner = nullptr;

Mesh* MakeSkinnedMesh()
{
    Mesh* mesh = ProduceObject<Mesh>();
    const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}};
    const Vector3f normals[4] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    mesh->ResizeVertices(4, 3u);
    mesh->SetVertices(positions, 4);
    mesh->SetNormals(normals, 4);
    mesh->SetSubMeshCount(1);
    const UInt16 indices[6] = {0, 1, 2, 2, 1, 3};
    mesh->SetIndices(indices, 6, 0, kPrimitiveTopologyTriangles, kSetIndices16Bit);
    Matrix4x4f poses[2] = {Matrix4x4f::identity, Matrix4x4f::identity};
    poses[1].SetPosition(Vector3f(-1, 0, 0));
    mesh->SetBindposes(poses, 2);
    BlendShapeData& shapes = mesh->GetBlendShapeData();
    BlendShapeVertex lift;
    lift.vertex = Vector3f(0, 1, 0);
    lift.index = 3;
    shapes.vertices.push_back(lift);
    MeshBlendShape frame;
    frame.vertexCount = 1;
    shapes.shapes.push_back(frame);
    MeshBlendShapeChannel channel;
    channel.name = "lift";
    channel.frameCount = 1;
    shapes.channels.push_back(channel);
    shapes.fullWeights.push_back(100.0f);
    BoneInfluence weights[4];
    for (int v = 0; v < 4; ++v)
    {
        weights[v].weight[0] = 1.0f - 0.25f * static_cast<float>(v);
        weights[v].weight[1] = 0.25f * static_cast<float>(v);
        weights[v].boneIndex[1] = 1;
    }
    mesh->SetBoneWeights(weights, 4);
    return mesh;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEngine();
    InitializeTextures();
    InitializeShaders();
    RegisterRendererClasses();
    RegisterAllClasses();
    Object::CallClassInitializers();
    MessageDispatchTable::Create();
    ManagerSlotTable::ResolveClassIDs();
    Object::CallClassPostInitializers();
    MessageDispatchTable::Build();
    g_Mesh = MakeSkinnedMesh();
    g_Owner = CreateGameObjectWithTransform("fuzzed skin");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SkinnedMeshRenderer* renderer = ProduceObject<SkinnedMeshRenderer>();
    {
        dynamic_array<UInt8> buffer;
        buffer.assign(data, data + size);
        MemoryCacheReader source(buffer);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().InitRead(source, 0, buffer.size());
        renderer->Transfer(transfer);
        transfer.GetCachedReader().End();
    }
    // Drawn as a component of a live object; a static batch's root is the base renderer's business.
    renderer->SetGameObjectInternal(g_Owner);
    renderer->ClearSubsetIndices();
    renderer->GetBonesPerVertex();
    for (int index = -1; index <= 2; ++index)
        renderer->GetBlendShapeWeight(index);
    renderer->SetMesh(g_Mesh);
    for (int index = -1; index <= 2; ++index)
    {
        renderer->GetBlendShapeWeight(index);
        renderer->SetBlendShapeWeight(index, 50.0f);
    }
    renderer->GetLocalBounds();
    Mesh* baked = ProduceObject<Mesh>();
    renderer->BakeMesh(*baked);
    DestroyObjectAndFree(baked);
    {
        dynamic_array<UInt8> written;
        MemoryCacheWriter sink(written);
        BinaryWriteTransfer transfer;
        transfer.GetCachedWriter().InitWrite(sink);
        renderer->Transfer(transfer);
        transfer.GetCachedWriter().CompleteWriting();
    }
    renderer->SetGameObjectInternal(nullptr);
    DestroyObjectAndFree(renderer);
    return 0;
}
