/*
 * Builds the fixtures for the component tests out of engine objects: a game object tied to a
 * scope, meshes and an atlas with predictable contents, and a device that remembers its vertex
 * buffers. A mesh is sized first, then given positions and submeshes, and its bounds are computed
 * last. The device keeps a typed list of its buffers beside the base class's list, so that draws
 * can be totalled across them.
 */
#include "Runtime/renderers/meshrenderer/tests/RendererComponentsTestSupport.h"

#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/renderers/base/tests/RendererTestSupport.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <algorithm>

namespace componenttest
{
// Components join in list order, after the Transform exists, so a class that depends on another
// has to be listed after it.
TestObject::TestObject(std::initializer_list<int> classIDs)
{
    gameObject = CreateGameObjectWithTransform("component test");
    for (int classID : classIDs)
        Add(classID);
}

Component* TestObject::Add(int classID)
{
    return GetComponentServices().AddComponent(*gameObject, classID, nullptr, nullptr);
}

TestObject::~TestObject()
{
    renderertest::DestroyGameObjectWithComponents(gameObject);
}

Mesh* MakeMesh(UInt32 vertexCount, UInt32 channels, const std::vector<UInt32>& indexCounts, int topology)
{
    Mesh* mesh = ProduceObject<Mesh>();
    // Bit 0 is forced on because positions are written below: a mask of 0 becomes 1, a mask of 6
    // becomes 7.
    mesh->ResizeVertices(vertexCount, channels | 1u);
    std::vector<Vector3f> positions;
    // While x counts up, y cycles through 0, 1, 2, so vertex 4 lies at (4, 1, 0).
    for (UInt32 i = 0; i < vertexCount; ++i)
        positions.emplace_back(static_cast<float>(i), static_cast<float>(i % 3), 0.0f);
    mesh->SetVertices(positions.data(), vertexCount);
    mesh->SetSubMeshCount(static_cast<UInt32>(indexCounts.size()));
    for (size_t s = 0; s < indexCounts.size(); ++s)
    {
        std::vector<UInt16> indices;
        // With 4 vertices and 6 indices the list is 0, 1, 2, 3, 0, 1. A mesh without vertices gets
        // zeros, which avoids a modulo by zero.
        for (UInt32 i = 0; i < indexCounts[s]; ++i)
            indices.push_back(static_cast<UInt16>(vertexCount > 0 ? i % vertexCount : 0));
        mesh->SetIndices(indices.data(), indexCounts[s], static_cast<UInt32>(s), topology, kSetIndices16Bit);
    }
    mesh->RecalculateBounds();
    return mesh;
}

Mesh* MakeQuadMesh(float x0, float y0, float x1, float y1)
{
    Mesh* mesh = ProduceObject<Mesh>();
    mesh->ResizeVertices(4, 1u);
    const Vector3f corners[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    mesh->SetVertices(corners, 4);
    mesh->SetSubMeshCount(1);
    // Both triangles share the diagonal from corner 0 to corner 2 and wind the same way.
    const UInt16 indices[6] = {0, 1, 2, 0, 2, 3};
    mesh->SetIndices(indices, 6, 0, kPrimitiveTopologyTriangles, kSetIndices16Bit);
    mesh->RecalculateBounds();
    return mesh;
}

Texture2D* MakeSpriteAtlas()
{
    Texture2D* atlas = ProduceObject<Texture2D>();
    atlas->InitTexture(kSpriteAtlasSide, kSpriteAtlasSide, TextureFormat::RGBA32, 0, 1);
    std::vector<ColorRGBA32> texels;
    // Rows are the outer loop, so texel (x, y) is at index 16 y + x: (3, 2) is entry 35 with the
    // colour (48, 32, 231, 255). The largest product, 16 * 15 = 240, still fits a byte.
    for (int y = 0; y < kSpriteAtlasSide; ++y)
        for (int x = 0; x < kSpriteAtlasSide; ++x)
            texels.emplace_back(static_cast<UInt8>(16 * x), static_cast<UInt8>(16 * y),
                                static_cast<UInt8>(255 - 8 * x), 255);
    atlas->SetPixels32(0, texels.data(), static_cast<int>(texels.size()));
    atlas->Apply(false, false);
    atlas->SetFilterMode(0);
    return atlas;
}

VBO* CountingDevice::CreateVBO()
{
    CountingVBO* vbo = new CountingVBO();
    vbos.push_back(vbo);
    GetWritableVBOList().PushBack(*vbo);
    return vbo;
}

// The pointer leaves vbos before the buffer is freed, so PlainDrawCount does not read a dead
// buffer; its draws drop out of the total with it.
void CountingDevice::DeleteVBO(VBO* vbo)
{
    vbos.erase(std::remove(vbos.begin(), vbos.end(), vbo), vbos.end());
    delete vbo;
}

size_t CountingDevice::PlainDrawCount() const
{
    size_t count = 0;
    for (const CountingVBO* vbo : vbos)
        count += vbo->plainDraws.size();
    return count;
}
} // namespace componenttest
