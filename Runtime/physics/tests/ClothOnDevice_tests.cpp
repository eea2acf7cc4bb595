// A cloth sheet held by its two top corners and blown sideways, drawn by its cloth
// renderer through a camera on the OpenGL ES 2 and ES 3 devices over Mesa:
// the read-back is white exactly where the simulated triangles, rasterised
// here from the cloth's own vertex positions, cover a pixel's centre (by
// more than half a pixel) and black where none comes within half a pixel;
// the renderer's bounds are the vertices' box.

#include "Host/PhysicsKit/include/PhysicsKit/PhysicsKit.h"
#include "Runtime/camera/rendertextures/RenderBufferManager.h"
#include "Runtime/physics/cloth/ClothRenderer.h"
#include "Runtime/physics/cloth/InteractiveCloth.h"
#include "Runtime/physics/tests/PhysicsTestSupport.h"
#include "Runtime/renderers/line/tests/RibbonCoverage.h"
#include "Runtime/renderers/meshrenderer/tests/DrawnComponentsFixture.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/PropertyNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kSide = 64;
constexpr int kGrid = 8;

/// The physics scene of the other cloth tests, set up and torn down by hand.
class ClothPhysics : public PhysicsScene
{
public:
    void Begin() { SetUp(); }
    void End() { TearDown(); }
    void TestBody() override {}
    using PhysicsScene::Add;
    using PhysicsScene::MakeMesh;
    using PhysicsScene::MakeObject;
    using PhysicsScene::Step;
};

float Cross(float ax, float ay, float bx, float by)
{
    return ax * by - ay * bx;
}

/// The signed distance of a point from a triangle's edges (positive inside), in the xy plane.
float InsideBy(const Vector3f& a, const Vector3f& b, const Vector3f& c, float x, float y)
{
    const Vector3f* corners[3] = {&a, &b, &c};
    const float area = Cross(b.x - a.x, b.y - a.y, c.x - a.x, c.y - a.y);
    float least = 1e30f;
    for (int e = 0; e < 3; ++e)
    {
        const Vector3f& p = *corners[e];
        const Vector3f& q = *corners[(e + 1) % 3];
        const float length = std::hypot(q.x - p.x, q.y - p.y);
        const float side = Cross(q.x - p.x, q.y - p.y, x - p.x, y - p.y) / length;
        least = std::min(least, area > 0.0f ? side : -side);
    }
    return least;
}

class ClothOnDevice : public componenttest::DrawnComponents
{
protected:
    ClothOnDevice() : DrawnComponents(kSide) {}
};

TEST_P(ClothOnDevice, TheDrawnPixelsAreTheSimulatedTriangles)
{
    ClothPhysics physics;
    physics.Begin();
    // An 8 x 8 sheet facing the camera from x 14 to 49, y 24 to 59.
    std::vector<Vector3f> points;
    std::vector<UInt32> triangles;
    for (int row = 0; row < kGrid; ++row)
        for (int column = 0; column < kGrid; ++column)
            points.emplace_back(14.0f + 5.0f * column, 59.0f - 5.0f * row, 0.0f);
    for (int row = 0; row + 1 < kGrid; ++row)
        for (int column = 0; column + 1 < kGrid; ++column)
        {
            const UInt32 a = static_cast<UInt32>(row * kGrid + column), b = a + 1, c = a + kGrid, d = c + 1;
            triangles.insert(triangles.end(), {a, c, b, b, c, d});
        }
    Mesh& mesh = physics.MakeMesh(points, triangles);
    mesh.RecalculateNormals();
    GameObject& gameObject = physics.MakeObject("flag");
    gameObject.SetActive(false);
    InteractiveCloth& cloth = physics.Add<InteractiveCloth>(gameObject);
    cloth.SetMesh(PPtr<Mesh>(&mesh));
    cloth.SetUseGravity(false);
    cloth.SetDamping(0.3f);
    cloth.SetExternalAcceleration(Vector3f(150.0f, -300.0f, 0.0f));
    ClothRenderer& renderer = physics.Add<ClothRenderer>(gameObject);
    Material* white = MaterialOf(componenttest::FlatColorShaderText());
    white->SetColor(Tintora::GetPropertyID("_Color"), ColorRGBAf(1, 1, 1, 1));
    renderer.SetMaterial(PPtr<Material>(white), 0);
    gameObject.SetActive(true);
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    for (int column : {0, kGrid - 1})
    {
        const Vector3f& p = points[static_cast<size_t>(column)];
        cloth.GetKitCloth()->attachVertexToGlobalPosition(static_cast<NxU32>(column), NxVec3(p.x, p.y, p.z));
    }
    for (int step = 0; step < 50; ++step)
    {
        cloth.FixedUpdate();
        physics.Step();
    }
    Camera& camera = ribbontest::MakePixelCamera(kSide);
    renderer.SetDirtyInScene();
    Renderer::ProcessUpdateList();
    GetRenderManager().RenderOnscreenCameras();
    const GfxDeviceTests::Pixels drawn = ReadBack(kSide, kSide);

    const Vector3f* v = cloth.GetVertices();
    const UInt16* indices = cloth.GetDrawIndices().data();
    const UInt32 indexCount = cloth.GetDrawIndexCount();
    ASSERT_EQ(indexCount, static_cast<UInt32>(triangles.size()));
    // The sheet moved: its free corner left the mesh's place.
    ASSERT_GT(Magnitude(v[kGrid * kGrid - 1] - points.back()), 2.0f);
    int wrong = 0, covered = 0;
    std::string first;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
        {
            float best = -1e30f;
            for (UInt32 t = 0; t < indexCount; t += 3)
                best = std::max(best, InsideBy(v[indices[t]], v[indices[t + 1]], v[indices[t + 2]], x + 0.5f, y + 0.5f));
            if (std::fabs(best) <= 0.5f)
                continue;
            const bool inside = best > 0.0f;
            covered += inside;
            const int red = drawn[static_cast<size_t>(y * kSide + x) * 4];
            if (red != (inside ? 255 : 0) && wrong++ == 0)
                first = "pixel " + std::to_string(x) + ", " + std::to_string(y) + " is " + std::to_string(red);
        }
    EXPECT_EQ(wrong, 0) << first;
    EXPECT_GT(covered, 400);

    // The bounds the cameras culled with: the vertices' box.
    Vector3f low = v[0], high = v[0];
    for (UInt32 i = 1; i < cloth.GetVertexCount(); ++i)
    {
        low = Min(low, v[i]);
        high = Max(high, v[i]);
    }
    EXPECT_LT(Magnitude(renderer.GetClothBounds().GetMin() - low), 1e-5f);
    EXPECT_LT(Magnitude(renderer.GetClothBounds().GetMax() - high), 1e-5f);

    cameratest::DestroyCamera(camera);
    GetRenderManager().SetWindowRect(Rectf(0, 0, 128, 128));
    CleanupRenderBufferManager();
    physics.End();
}

INSTANTIATE_TEST_SUITE_P(Levels, ClothOnDevice, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });

} // namespace
