// Meshes drawn straight through the device: which submesh each call draws,
// the matrices it draws under and leaves behind, and procedural draws.

#include "Runtime/renderers/mesh/MeshDrawing.h"
#include "Runtime/renderers/mesh/tests/MeshTestSupport.h"

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/tests/RecordingGfxDevice.h"

#include <gtest/gtest.h>

namespace
{
struct DrawnSubMesh
{
    uint32_t firstIndexByte;
    uint32_t indexCount;
    // Element 12 is the matrix's x translation; the tests move matrices along x alone, so one
    // float tells them apart.
    float worldX;
    float viewX;
};

class DrawRecordingDevice;

// Keeps each indexed draw with the device's translation at that moment.
class DrawRecordingVBO : public GfxDeviceTests::RecordingVBO
{
public:
    explicit DrawRecordingVBO(DrawRecordingDevice& device) : m_Device(device) {}
    void DrawIndexed(const ChannelAssigns&, uint32_t firstIndexByte, uint32_t indexCount, int, uint32_t,
                     uint32_t) override;
    std::vector<DrawnSubMesh> drawn;

private:
    DrawRecordingDevice& m_Device;
};

class DrawRecordingDevice : public GfxDeviceTests::RecordingGfxDevice
{
public:
    // Keeps the pointer so that a test can read the draws afterwards. It stays null until
    // something asks the device for a buffer, and a second request replaces it.
    VBO* CreateVBO() override
    {
        vbo = new DrawRecordingVBO(*this);
        GetWritableVBOList().PushBack(*vbo);
        return vbo;
    }
    void DeleteVBO(VBO* deleted) override { delete deleted; }
    // Stores vertices times instances, so a draw of zero instances still leaves an entry, with the
    // value 0.
    void DrawNullGeometry(int, int vertexCount, int instanceCount) override
    {
        nullDraws.push_back(vertexCount * instanceCount);
    }
    DrawRecordingVBO* vbo = nullptr;
    std::vector<int> nullDraws;
};

// Defined after DrawRecordingDevice because it calls into that class, which is only declared
// above. The matrices are read during the call, since the draw functions restore the old ones
// before a test can look.
void DrawRecordingVBO::DrawIndexed(const ChannelAssigns&, uint32_t firstIndexByte, uint32_t indexCount, int,
                                   uint32_t, uint32_t)
{
    drawn.push_back({firstIndexByte, indexCount, m_Device.GetWorldMatrix().GetPtr()[12],
                     m_Device.GetViewMatrix().GetPtr()[12]});
}

/// Three submeshes of 3, 6 and 9 indices over one vertex list.
meshtest::MeshPtr ThreeSubMeshes()
{
    meshtest::MeshPtr mesh(ProduceObject<Mesh>());
    mesh->ResizeVertices(4, 0x01);
    mesh->SetSubMeshCount(3);
    // Each submesh takes a prefix of this list. The highest index is 3, within the four vertices.
    const UInt16 indices[9] = {0, 1, 2, 0, 2, 3, 1, 2, 3};
    for (int s = 0; s < 3; ++s)
        EXPECT_TRUE(mesh->SetIndices(indices, 3 * (s + 1), s, kPrimitiveTopologyTriangles, kSetIndices16Bit));
    return mesh;
}

Matrix4x4f Translation(float x)
{
    Matrix4x4f matrix;
    matrix.SetIdentity();
    matrix.SetPosition(Vector3f(x, 0, 0));
    return matrix;
}

// Acts as a current camera whose view sits at x = 7, a value no other matrix here uses.
bool CameraAtSeven(Matrix4x4f& worldToCamera)
{
    worldToCamera = Translation(7);
    return true;
}
} // namespace

// Index 7 lies past the last submesh, so it falls back to submesh 2 with its 9 indices; 1 is in
// range and draws 6; -1 gives three draws in submesh order.
TEST(MeshDrawing, SubMeshIndicesAreClampedAndMinusOneDrawsThemAll)
{
    struct Case
    {
        int subMesh;
        std::vector<uint32_t> indexCounts;
    };
    const Case cases[] = {{7, {9}}, {1, {6}}, {-1, {3, 6, 9}}};
    for (const Case& c : cases)
    {
        DrawRecordingDevice device;
        meshtest::MeshPtr mesh = ThreeSubMeshes();
        ChannelAssigns channels;
        DrawMeshNowMatrix(channels, *mesh, Translation(3), c.subMesh);
        ASSERT_NE(device.vbo, nullptr);
        std::vector<uint32_t> counts;
        for (const DrawnSubMesh& draw : device.vbo->drawn)
            counts.push_back(draw.indexCount);
        EXPECT_EQ(counts, c.indexCounts) << "submesh " << c.subMesh;
    }
}

// World and view start at -1 and -2, the draw asks for 5 and the camera gives 7, so a mixed-up or
// unrestored matrix shows as a wrong number. Without a camera query the view already on the device
// stays in force.
TEST(MeshDrawing, DrawingNowUsesTheMatrixAndTheCurrentCameraThenRestoresBoth)
{
    for (bool camera : {false, true})
    {
        DrawRecordingDevice device;
        device.SetViewMatrix(Translation(-2));
        device.SetWorldMatrix(Translation(-1));
        SetCurrentCameraViewQuery(camera ? &CameraAtSeven : nullptr);
        meshtest::MeshPtr mesh = ThreeSubMeshes();
        ChannelAssigns channels;
        DrawMeshNowTR(channels, *mesh, Vector3f(5, 0, 0), Quaternionf(0, 0, 0, 1), -1);
        ASSERT_EQ(device.vbo->drawn.size(), 3u);
        for (const DrawnSubMesh& draw : device.vbo->drawn)
        {
            EXPECT_EQ(draw.worldX, 5.0f);
            EXPECT_EQ(draw.viewX, camera ? 7.0f : -2.0f) << "camera " << camera;
        }
        EXPECT_EQ(device.GetViewMatrix().GetPtr()[12], -2.0f);
        EXPECT_EQ(device.GetWorldMatrix().GetPtr()[12], -1.0f);
    }
    // The query outlives the device, so it is cleared for the tests that follow.
    SetCurrentCameraViewQuery(nullptr);
}

TEST(MeshDrawing, ProceduralDrawsCountAndRefuseWhatTheDeviceCannotDo)
{
    DrawRecordingDevice device;
    GetGraphicsCaps().hasInstancing = false;
    testsupport::LogCapture log;
    // Both calls count as draws, while the vertex total is 6 * 0 + 6 * 1 = 6.
    for (int instances : {0, 1})
        DrawProcedural(kPrimitiveTopologyTriangles, 6, instances);
    EXPECT_EQ(log.Count(), 0u) << "fewer than two instances never report";
    EXPECT_EQ(device.GetFrameStats().drawCalls, 2);
    EXPECT_EQ(device.GetFrameStats().vertices, 6);

    // Two instances need the capability switched off above: the call is logged and nothing reaches
    // the device, so nullDraws keeps its two entries.
    DrawProcedural(kPrimitiveTopologyTriangles, 6, 2);
    EXPECT_TRUE(log.Contains("Can't do instanced Graphics.DrawProcedural"));
    EXPECT_EQ(device.nullDraws.size(), 2u);
    DrawProceduralIndirect(kPrimitiveTopologyTriangles, 5, 0);
    EXPECT_TRUE(log.Contains("Can't do indirect Graphics.DrawProcedural"));
    EXPECT_EQ(device.GetFrameStats().drawCalls, 2);
}
