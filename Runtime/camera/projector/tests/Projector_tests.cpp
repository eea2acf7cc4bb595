// Projectors over the made-up program device: their consistency rules, the
// queue they join, their matrices, and which visible renderers and material
// slots they draw again.

#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/camera/projector/Projector.h"
#include "Runtime/gfxdevice/builtins/BuiltinShaderParamNames.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/shaders/asset/tests/ShaderAssetFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// One recorded draw. Both matrices are copied from the device while the draw runs, because a later
// draw may set others.
struct Draw
{
    std::string renderer;
    int subset;
    Matrix4x4f world;
    Matrix4x4f projector;
};
// Global so that every renderer double appends to one list, which keeps the order of draws across
// renderers. SetUp empties it, and a test that draws twice has to clear it in between.
std::vector<Draw> g_Draws;

// Looks the index up by name, so the tests do not depend on where the matrix stands among the
// built-in ones.
int ProjectorMatrixIndex()
{
    int index = -1;
    BuiltinShaderParamNames::FindMatrix("_Projector", &index);
    return index;
}

/// A renderer double: a box on a layer with material slots, recording its draws.
class BoxRenderer : public RendererSceneClient
{
public:
    BoxRenderer(std::string name, const Vector3f& center, int layer, std::vector<Material*> materials)
        : m_Name(std::move(name)), m_Layer(layer), m_Materials(std::move(materials))
    {
        // Bounds and matrix come from the same centre, so the box tested against the frustum is
        // where the draw puts the renderer.
        m_Info.worldAABB = AABB(center, Vector3f(0.5f, 0.5f, 0.5f));
        m_Info.worldMatrix.SetTranslate(center);
    }
    AABB GetSceneWorldBounds() override { return m_Info.worldAABB; }
    int GetSceneLayer() const override { return m_Layer; }
    const RendererTransformInfo& GetSceneTransformInfo() override { return m_Info; }
    void SetSceneHandle(int) override {}
    void RendererBecameVisible() override {}
    void RendererBecameInvisible() override {}
    int GetMaterialCount() const override { return static_cast<int>(m_Materials.size()); }
    Material* GetRenderMaterial(int slot) const override { return m_Materials[static_cast<size_t>(slot)]; }
    // Shifted by 10 so that a draw passing the slot instead of the subset index shows up: slot 2
    // must arrive as 12.
    int GetSubsetIndex(int slot) const override { return slot + 10; }
    void RenderSubset(int subset, const ChannelAssigns&) override
    {
        const GfxDevice& device = GetGfxDevice();
        g_Draws.push_back({m_Name, subset, device.GetWorldMatrix(),
                           device.GetBuiltinParamValues().GetMatrixParam(ProjectorMatrixIndex())});
    }
    // The entry points back at this double, which therefore has to outlive the culling output it
    // is put in. The transform info is a copy taken now.
    VisibleRenderer Visible()
    {
        VisibleRenderer visible;
        visible.renderer = this;
        visible.transformInfo = m_Info;
        return visible;
    }

private:
    std::string m_Name;
    int m_Layer;
    std::vector<Material*> m_Materials;
    RendererTransformInfo m_Info;
};

class ProjectorTest : public ShaderAssetTests::ShaderAssetTest
{
protected:
    void SetUp() override
    {
        ShaderAssetTest::SetUp();
        g_Draws.clear();
        camera = &cameratest::MakeCamera(Vector3f(0, 0, -20));
        // The projector draws for the current camera, whose culling mask one of the tests changes
        // to switch the drawing off.
        GetRenderManager().SetCurrentCamera(camera);
        gameObject = CreateGameObjectWithTransform("projector");
        projector = static_cast<Projector*>(
            GetComponentServices().AddComponent(*gameObject, ClassID(Projector), nullptr, nullptr));
    }
    void TearDown() override
    {
        cameratest::DestroyWithComponents(*gameObject);
        // Cleared before the camera is destroyed, so the render manager does not keep a pointer to
        // a dead camera.
        GetRenderManager().SetCurrentCamera(nullptr);
        cameratest::DestroyCamera(*camera);
        ShaderAssetTest::TearDown();
    }
    Material* MaterialOf(const std::string& text) { return Keep(Material::CreateMaterial(MakeShader(text), 0)); }
    // Finds the queue by looking for the projector among the registered renderables; -1 means it
    // is not registered.
    int RegisteredQueue() const
    {
        for (const auto& entry : GetRenderManager().GetRenderables())
            if (entry.second == projector)
                return entry.first;
        return -1;
    }

    Camera* camera = nullptr;
    GameObject* gameObject = nullptr;
    Projector* projector = nullptr;
};

// Divides by w, which a perspective matrix needs before its x and y can be read as texture
// coordinates.
Vector3f Projected(const Matrix4x4f& m, const Vector3f& p)
{
    const Vector4f h = m.MultiplyVector4(Vector4f(p, 1.0f));
    return Vector3f(h.x / h.w, h.y / h.w, h.z / h.w);
}

// The far plane stays at least 0.01 from the near plane, on the side it was on: 1.005 with near 1
// becomes 1.01, and 4.995 with near 5 becomes 4.99. An equal far plane moves outwards. The field
// of view keeps its sign and a size of at least 1e-8.
TEST_F(ProjectorTest, ConsistencyKeepsTheDepthRangeAndTheSizesAwayFromZero)
{
    struct Case
    {
        // Decides whether the near plane is raised: a perspective 0 becomes 0.01, while an
        // orthographic -3 stays as it is. With the raised near plane, a far plane of 0 ends at
        // 0.02.
        bool orthographic;
        float nearIn, farIn, fovIn;
        float nearOut, farOut, fovOut;
    } const cases[] = {
        {false, 0.0f, 0.0f, 60.0f, 0.01f, 0.02f, 60.0f},
        {false, 1.0f, 1.005f, 1e-9f, 1.0f, 1.01f, 1e-8f},
        {true, 5.0f, 5.0f, -1e-9f, 5.0f, 5.01f, -1e-8f},
        {true, 5.0f, 4.995f, 60.0f, 5.0f, 4.99f, 60.0f},
        {true, -3.0f, 7.0f, 60.0f, -3.0f, 7.0f, 60.0f},
    };
    for (const Case& c : cases)
    {
        projector->m_Orthographic = c.orthographic;
        projector->m_NearClipPlane = c.nearIn;
        projector->m_FarClipPlane = c.farIn;
        projector->m_FieldOfView = c.fovIn;
        projector->CheckConsistency();
        EXPECT_FLOAT_EQ(projector->m_NearClipPlane, c.nearOut) << c.nearIn << " " << c.farIn;
        EXPECT_FLOAT_EQ(projector->m_FarClipPlane, c.farOut) << c.nearIn << " " << c.farIn;
        EXPECT_FLOAT_EQ(projector->m_FieldOfView, c.fovOut) << c.fovIn;
    }
}

TEST_F(ProjectorTest, AGeometryQueueMaterialIsDrawnAfterAllOpaqueGeometry)
{
    EXPECT_EQ(RegisteredQueue(), 2501) << "without a material";
    // Setting the material does not move the registration by itself, so each change is followed by
    // a disable and an enable. The geometry queue 2000 turns into 2501, while the overlay queue
    // 4000 is used unchanged.
    projector->m_Material = MaterialOf(R"(Shader "P/Geometry" { SubShader { Tags { "Queue"="Geometry" } Pass { } } })");
    projector->SetEnabled(false);
    EXPECT_EQ(RegisteredQueue(), -1);
    projector->SetEnabled(true);
    EXPECT_EQ(RegisteredQueue(), 2501);
    projector->m_Material = MaterialOf(R"(Shader "P/Overlay" { SubShader { Tags { "Queue"="Overlay" } Pass { } } })");
    projector->SetEnabled(false);
    projector->SetEnabled(true);
    EXPECT_EQ(RegisteredQueue(), 4000);
}

TEST_F(ProjectorTest, TheTextureProjectionPutsTheAxisAtTheCentreAndTheFrustumEdgesAtZeroAndOne)
{
    // At 90 degrees the frustum's half width equals the depth. Five units ahead of a projector at
    // x = 3 the edges lie at 3 + 5 = 8 and 3 - 5 = -2, which map to 1 and 0.
    projector->m_FieldOfView = 90.0f;
    projector->m_NearClipPlane = 1.0f;
    projector->m_FarClipPlane = 11.0f;
    gameObject->GetTransformPtr()->SetPosition(Vector3f(3, 0, 0));
    const ProjectorMatrices perspective = projector->ComputeMatrices();
    struct Case
    {
        Vector3f world;
        float u, v;
    } const cases[] = {
        {Vector3f(3, 0, 5), 0.5f, 0.5f},
        {Vector3f(8, 0, 5), 1.0f, 0.5f},
        {Vector3f(-2, 0, 5), 0.0f, 0.5f},
        {Vector3f(3, -5, 5), 0.5f, 0.0f},
    };
    for (const Case& c : cases)
    {
        const Vector3f t = Projected(perspective.textureProjection, c.world);
        EXPECT_NEAR(t.x, c.u, 1e-5f) << c.world.x << " " << c.world.y;
        EXPECT_NEAR(t.y, c.v, 1e-5f) << c.world.x << " " << c.world.y;
    }
    // Depth along the axis over the far plane, and from the near plane over the range, in x.
    EXPECT_NEAR(perspective.distance.MultiplyPoint3(Vector3f(3, 0, 5)).x, 5.0f / 11.0f, 1e-6f);
    // (5 - 1) / (11 - 1) = 0.4.
    EXPECT_NEAR(perspective.clip.MultiplyPoint3(Vector3f(3, 0, 5)).x, 0.4f, 1e-6f);

    // The orthographic half height is the size, 2, and the half width is size times aspect, 4. The
    // right edge is thus at 3 + 4 = 7 and the top edge at y = 2, at depth 9 as well as at depth 5.
    projector->m_Orthographic = true;
    projector->m_OrthographicSize = 2.0f;
    projector->m_AspectRatio = 2.0f;
    const ProjectorMatrices ortho = projector->ComputeMatrices();
    EXPECT_NEAR(Projected(ortho.textureProjection, Vector3f(7, 0, 5)).x, 1.0f, 1e-5f);
    EXPECT_NEAR(Projected(ortho.textureProjection, Vector3f(3, 2, 9)).y, 1.0f, 1e-5f);
}

TEST_F(ProjectorTest, VisibleRenderersInsideTheFrustumAreDrawnAgainExceptIgnoredLayersAndSlots)
{
    projector->m_Material =
        MaterialOf(R"(Shader "P/TwoPasses" { SubShader { Tags { "Queue"="Transparent" } Pass { } Pass { } } })");
    Material* plain = MaterialOf(R"(Shader "P/Plain" { SubShader { Pass { } } })");
    Material* ignoring = MaterialOf(R"(Shader "P/Ignoring" { SubShader { Tags { "IgnoreProjector"="True" } Pass { } } })");
    projector->m_IgnoreLayers.m_Bits = 1u << 5;
    // The three slots are an ordinary material, one whose shader ignores projectors, and none at
    // all. The empty slot is still expected to be drawn, as subset 12.
    BoxRenderer inside("inside", Vector3f(0, 0, 10), 0, {plain, ignoring, nullptr});
    // Listed as visible to the camera but far above the projector's frustum, which at depth 10 and
    // 60 degrees reaches only about 5.8 units up. The projector's own test has to reject it.
    BoxRenderer outside("outside", Vector3f(0, 80, 10), 0, {plain});
    // Stands exactly where the first box does, so only its layer 5 can keep it from being drawn.
    BoxRenderer ignored("ignored", Vector3f(0, 0, 10), 5, {plain});
    CullingOutput culling;
    culling.visibleRenderers = {inside.Visible(), outside.Visible(), ignored.Visible()};
    projector->RenderRenderable(culling);

    std::vector<std::string> drawn;
    for (const Draw& draw : g_Draws)
        drawn.push_back(draw.renderer + " " + std::to_string(draw.subset));
    // Each pass draws every slot but the one whose shader ignores projectors.
    EXPECT_EQ(drawn, (std::vector<std::string>{"inside 10", "inside 12", "inside 10", "inside 12"}));
    ASSERT_FALSE(g_Draws.empty());
    const ProjectorMatrices matrices = projector->ComputeMatrices();
    const Matrix4x4f& world = inside.GetSceneTransformInfo().worldMatrix;
    // The shader multiplies the mesh's own vertices by "_Projector", so the world matrix has to be
    // applied first and stands on the right of the product.
    const Matrix4x4f expected = matrices.textureProjection * world;
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_FLOAT_EQ(g_Draws[0].projector.GetPtr()[i], expected.GetPtr()[i]) << i;
        EXPECT_FLOAT_EQ(g_Draws[0].world.GetPtr()[i], world.GetPtr()[i]) << i;
    }

    // Neither a camera that does not see the projector's layer nor a replacement render draws.
    g_Draws.clear();
    // Clears the bit of layer 0, the layer the projector is on.
    camera->SetCullingMask(~1u);
    projector->RenderRenderable(culling);
    // All layers are seen again, so only the replacement shader can stop the second render.
    camera->SetCullingMask(~0u);
    culling.replacementShader = Shader::GetDefault();
    projector->RenderRenderable(culling);
    EXPECT_TRUE(g_Draws.empty());
}

} // namespace
