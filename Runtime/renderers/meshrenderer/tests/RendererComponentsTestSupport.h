#pragma once
// What the tests of the renderer components share: game objects made of
// given components and taken apart again, small meshes, and a recording
// device that also counts the submeshes drawn one by one.

#include "Runtime/gfxdevice/tests/RecordingGfxDevice.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/renderers/mesh/Mesh.h"

class Texture2D;

#include <initializer_list>
#include <vector>

namespace componenttest
{
/// An active game object with a Transform and the components, in order.
struct TestObject
{
    explicit TestObject(std::initializer_list<int> classIDs);
    ~TestObject();
    TestObject(const TestObject&) = delete;
    TestObject& operator=(const TestObject&) = delete;

    template <class T>
    T* Get() const
    {
        return gameObject->QueryComponentExact<T>();
    }
    Component* Add(int classID);

    GameObject* gameObject = nullptr;
};

/// A mesh of vertexCount vertices in a row along x (position, and the other
/// channels of the mask zeroed) and one submesh per entry of indexCounts,
/// each of consecutive indices wrapped to the vertex count. Destroyed by the caller.
Mesh* MakeMesh(UInt32 vertexCount, UInt32 channels, const std::vector<UInt32>& indexCounts,
               int topology = kPrimitiveTopologyTriangles);

/// An axis-aligned quad from (x0, y0) to (x1, y1) at z 0: two triangles.
Mesh* MakeQuadMesh(float x0, float y0, float x1, float y1);

constexpr int kSpriteAtlasSide = 16;
/// A 16 x 16 RGBA32 texture sampled by nearest texel, uploaded: texel (x, y),
/// rows from the bottom, is (16 x, 16 y, 255 - 8 x, 255), the formula the
/// sprite batch reference script shares. Destroyed by the caller.
Texture2D* MakeSpriteAtlas();

/// The recording device, whose VBOs count their one-by-one draws.
class CountingVBO : public GfxDeviceTests::RecordingVBO
{
public:
    void DrawIndexed(const ChannelAssigns&, uint32_t, uint32_t indexCount, int, uint32_t, uint32_t) override
    {
        plainDraws.push_back(indexCount);
    }
    std::vector<uint32_t> plainDraws;
};

class CountingDevice : public GfxDeviceTests::RecordingGfxDevice
{
public:
    VBO* CreateVBO() override;
    void DeleteVBO(VBO* vbo) override;
    /// Every one-by-one draw of every VBO, in order of the VBOs.
    size_t PlainDrawCount() const;
    bool AnyTexGenUsesPosition() const override { return texGenFromPosition; }
    bool AnyTexGenUsesNormal() const override { return texGenFromNormal; }
    bool texGenFromPosition = false;
    bool texGenFromNormal = false;
    std::vector<CountingVBO*> vbos;
};
} // namespace componenttest
