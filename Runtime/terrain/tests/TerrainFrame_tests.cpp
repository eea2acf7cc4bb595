// The seam pair drawn on the OpenGL ES devices over Mesa, seen at a slant
// through an orthographic camera over a magenta clear colour: no crack
// shows inside a terrain where a patch stitches to a coarser one, nor along
// the seam, and the clear colour shows past the pair's far edge. Frame
// after frame the patches' vertex buffers stay with the drawn patches and
// pass through the tree's pool, and come back after an unload; a rebuild
// between the cull and the draw leaves the queued patches drawable. And hills,
// every patch at level 0, seen straight down through a grey lit shader,
// against the generator's numpy shading of its own Sobel normals over the
// same triangles, pixel by pixel; then with five splat layers through the
// built-in terrain shaders (the first pass and the add pass, each with its
// pass for a second light), found by name and through the diffuse terrain
// template, against numpy's blend of the same weights and layer colours
// under the same lights. The patches come through the
// camera's own cull, so the terrain's hook, the patch trees and their
// renderers' vertex buffers all take part.

#include "Classes/tests/ProcessRun.h"
#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/camera/intermediate/IntermediateRenderers.h"
#include "Runtime/camera/renderloop/ForwardRenderLoop.h"
#include "Runtime/camera/renderloop/RenderLoop.h"
#include "Runtime/camera/rendersettings/RenderSettings.h"
#include "Runtime/camera/setup/tests/CameraDeviceFixture.h"
#include "Runtime/camera/visiblelights/tests/LightTestSupport.h"
#include "Runtime/core/math/QuaternionOperations.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/renderers/meshrenderer/MeshFilter.h"
#include "Runtime/renderers/meshrenderer/MeshRenderer.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/textures/base/GLTextureSettings.h"
#include "Runtime/terrain/data/TerrainChangedFlags.h"
#include "Runtime/terrain/manager/TerrainManager.h"
#include "Runtime/terrain/manager/TerrainNative.h"
#include "Runtime/terrain/splats/SplatDatabase.h"
#include "Runtime/terrain/tests/TerrainTestSupport.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>

namespace
{
using cameradevicetest::CameraDeviceTest;

constexpr int kWidth = 144;
constexpr int kHeight = 72;

class TerrainFrame : public CameraDeviceTest
{
protected:
    void SetUp() override
    {
        CameraDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        RecreateDevice(Level(), kWidth, kHeight, true);
        GetRenderManager().SetWindowRect(Rectf(0, 0, kWidth, kHeight));
        SetPassThroughState(kWidth, kHeight);
        settings = &GetRenderSettings();
        AddBuiltinTerrainShaders();
        RenderLoopStages stages;
        stages.forward = RunForwardLoop;
        m_SavedStages = SetRenderLoopStages(stages);
    }
    void TearDown() override
    {
        SetRenderLoopStages(m_SavedStages);
        if (settings != nullptr)
        {
            SetManagerInSlot(kRenderSettingsSlot, nullptr);
            DestroyObjectAndFree(settings);
        }
        CameraDeviceTest::TearDown();
    }

    /// The camera's culled frame over a magenta clear colour, read back.
    GfxDeviceTests::Pixels DrawFrame(Camera& camera, RenderLoop& loop, CullingOutput& culling, int width, int height)
    {
        m_Device->SetViewport(0, 0, width, height);
        const float magenta[4] = {1, 0, 1, 1};
        m_Device->Clear(kGfxClearAll, magenta, 1.0f, 0);
        camera.SetupRender(kCameraSetupTarget);
        DoRenderLoop(loop, kRenderPathForward, culling);
        camera.GetIntermediateRenderers().Clear(0);
        return ReadBack(width, height);
    }
    /// Every compared pixel within 3 of expected's (r, g, b); the first few misses named.
    void ExpectPixelsNear(const GfxDeviceTests::Pixels& pixels, int size, const std::vector<int>& expected,
                          const std::vector<int>& compared, const char* oracle)
    {
        int wrong = 0, worst = 0, checked = 0;
        for (int y = 0; y < size; ++y)
        {
            for (int x = 0; x < size; ++x)
            {
                const size_t i = size_t(y) * size_t(size) + size_t(x);
                if (!compared.empty() && !compared[i])
                    continue;
                ++checked;
                const std::vector<int> p = At(pixels, x, y, size);
                int off = 0;
                for (size_t c = 0; c < 3; ++c)
                    off = std::max(off, std::abs(p[c] - expected[3 * i + c]));
                worst = std::max(worst, off);
                if (off > 3 && wrong++ < 5)
                    ADD_FAILURE() << "pixel " << x << ", " << y << " is (" << p[0] << ", " << p[1] << ", " << p[2]
                                  << "), " << oracle << "'s (" << expected[3 * i] << ", " << expected[3 * i + 1]
                                  << ", " << expected[3 * i + 2] << ")";
            }
        }
        EXPECT_GT(checked, size * size / 2);
        EXPECT_EQ(wrong, 0) << "largest difference " << worst;
    }
    /// A device whose back buffer is the frame's size, and the terrain's
    /// shaders built again for it: the mapper finds the latest of a name.
    void UseDeviceOfSize(int size)
    {
        RecreateDevice(Level(), size, size, true);
        GetRenderManager().SetWindowRect(Rectf(0, 0, float(size), float(size)));
        SetPassThroughState(size, size);
        AddBuiltinTerrainShaders();
    }

    RenderSettings* settings = nullptr;

private:
    /// The shaders the terrain finds by name, from their built-in resource
    /// sources, each after those its passes take.
    void AddBuiltinTerrainShaders()
    {
        for (const char* file :
             {"Shaders/Diffuse.shader", "Shaders/Terrain-AddPass.shader", "Shaders/Terrain-FirstPass.shader",
              "Shaders/Terrain-Diffuse.shader", "Shaders/TerrainDetails-BillboardWaving.shader",
              "Shaders/TerrainDetails-VertexLit.shader", "Shaders/TerrainDetails-WavingGrass.shader"})
        {
            Shader* shader = Keep(ProduceObject<Shader>());
            ASSERT_TRUE(shader->SetScript(cameradevicetest::ReadAsset(file))) << file;
            m_Mapper->AddShader(shader, shader->GetShaderName());
        }
    }
    RenderLoopStages m_SavedStages;
};

/// A terrain component's engine side on a game object of its own, enabled.
struct PlacedTerrain
{
    PlacedTerrain(const char* scene, const Vector3f& position)
        : owner(*CreateGameObjectWithTransform(scene)), terrain(owner)
    {
        terraintest::FillFromScene(*data, terraintest::LoadOracleScene(scene), false);
        owner.GetTransformPtr()->SetPosition(position);
        terrain.SetTerrainData(data.data);
        GetITerrainManager()->AddTerrain(terrain);
    }
    ~PlacedTerrain()
    {
        GetITerrainManager()->RemoveTerrain(terrain);
        terrain.Flush();
        // While the device that made their buffers is still there.
        TerrainNative::DestroyRetiredRenderers();
        terraintest::DestroyListeningObject(owner);
    }
    terraintest::TerrainDataHolder data;
    GameObject& owner;
    TerrainNative terrain;
};

TEST_P(TerrainFrame, TheSeamPairSeenFromAboveLeavesNoClearColourInsideItsFootprint)
{
    PlacedTerrain left("seam-left", Vector3f(0.0f, 0.0f, 0.0f));
    PlacedTerrain right("seam-right", Vector3f(64.0f, 0.0f, 0.0f));
    left.terrain.SetNeighbors(nullptr, nullptr, &right.terrain, nullptr);
    right.terrain.SetNeighbors(&left.terrain, nullptr, nullptr, nullptr);
    Material* white = MaterialOf(R"(Shader "Tests/TerrainWhite" { SubShader { Pass {
        Cull Off Color (1, 1, 1, 1) } } })");
    for (PlacedTerrain* t : {&left, &right})
    {
        t->terrain.m_MaterialTemplate = white;
        // Level 0 near the camera beside level 1 further off: stitched edges on both sides of the seam.
        t->terrain.m_HeightmapPixelError = 1.0f;
        // Taller than generated, so the cracks a missing stitch would leave span whole pixels.
        t->data->GetHeightmap().SetSize(Vector3f(64.0f, 40.0f, 64.0f));
    }

    // Tilted 50 degrees down, looking along +z at the seam's far half: a crack
    // between a fine patch and a coarse one opens in height, so only a view
    // from the side shows it. Orthographic, two pixels a world unit across.
    const float pitch = 50.0f * float(M_PI) / 180.0f;
    const Vector3f forward(0.0f, -std::sin(pitch), std::cos(pitch));
    const Vector3f origin = Vector3f(64.0f, 20.0f, 56.0f) - forward * 60.0f;
    Camera& camera = cameratest::MakeCamera(origin);
    camera.GetGameObject().GetTransformPtr()->SetRotation(
        AxisHalfAngleToQuaternion(Vector3f(1.0f, 0.0f, 0.0f), pitch * 0.5f));
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(kHeight * 0.25f);
    camera.SetNear(0.3f);
    camera.SetFar(200.0f);
    camera.SetClearFlags(kCameraClearSolidColor);
    camera.SetBackgroundColor(ColorRGBAf(1, 0, 1, 1));
    RenderLoop* loop = CreateRenderLoop(camera);

    CullingOutput culling;
    CullCamera(camera, culling);
    int stitched = 0, drawn = 0;
    for (PlacedTerrain* t : {&left, &right})
    {
        PatchQuadTree* tree = t->terrain.GetCurrentPatchQuadTree(camera);
        ASSERT_NE(tree, nullptr);
        for (const PatchNode& node : tree->GetNodes())
        {
            if (node.state != PatchState::Drawn)
                continue;
            ++drawn;
            stitched += tree->GetEdgeMask(node) != 15;
        }
    }
    EXPECT_GT(stitched, 0) << "the frame must hold stitched edges to show they close (" << drawn << " drawn)";
    EXPECT_EQ(camera.GetIntermediateRenderers().GetCount(), drawn) << "one renderer a drawn patch";
    EXPECT_GT(culling.visibleRenderers.size(), 0u);

    const auto renderAndCheck = [&](const char* frame) {
        SCOPED_TRACE(frame);
        const GfxDeviceTests::Pixels pixels = DrawFrame(camera, *loop, culling, kWidth, kHeight);

        // Each screen column lies in one vertical plane across the pair, which
        // cuts the surface in one continuous curve, so what the column covers is
        // one run of pixels: clear colour between two covered pixels is a crack.
        const auto covered = [&](int x, int y) {
            const std::vector<int> p = At(pixels, x, y, kWidth);
            return !(p[0] > 250 && p[1] < 5 && p[2] > 250);
        };
        int cracks = 0, coveredCount = 0;
        for (int x = 0; x < kWidth; ++x)
        {
            int runs = 0;
            bool previous = false;
            for (int y = 0; y < kHeight; ++y)
            {
                const bool now = covered(x, y);
                runs += now && !previous;
                coveredCount += now;
                previous = now;
            }
            if (runs > 1 && cracks++ < 5)
                ADD_FAILURE() << "column " << x << " is covered in " << runs << " runs";
        }
        EXPECT_EQ(cracks, 0);
        EXPECT_GT(coveredCount, kWidth * kHeight / 3);
        EXPECT_LT(coveredCount, kWidth * kHeight) << "the clear colour shows past the far edge";
    };
    // Only a drawn patch holds a vertex buffer, and only one that was drawn on screen.
    const auto buffersIn = [&](size_t& live, size_t& pooled) {
        live = pooled = 0;
        for (PlacedTerrain* t : {&left, &right})
        {
            PatchQuadTree* tree = t->terrain.GetCurrentPatchQuadTree(camera);
            pooled += tree->GetPooledBufferCount();
            for (const PatchNode& node : tree->GetNodes())
            {
                if (node.vertexBuffer == nullptr)
                    continue;
                ++live;
                EXPECT_EQ(node.state, PatchState::Drawn) << "patch " << node.x << ", " << node.z << " level "
                                                         << node.level << " keeps a buffer";
                EXPECT_EQ(node.flags & (kPatchVerticesDirty | kPatchIndicesDirty), 0);
                EXPECT_EQ(node.vertexCount, 289);
            }
        }
    };

    renderAndCheck("first frame");
    size_t live = 0, pooled = 0;
    buffersIn(live, pooled);
    EXPECT_EQ(live, culling.visibleRenderers.size());
    EXPECT_EQ(pooled, 0u);

    // Coarser: the level-0 patches stop drawing and give their buffers to
    // the level-1 patches that replace them, through the pool.
    for (PlacedTerrain* t : {&left, &right})
        t->terrain.m_HeightmapPixelError = 3.0f;
    const size_t firstLive = live;
    ResetCullingOutput(culling);
    CullCamera(camera, culling);
    renderAndCheck("coarser frame");
    buffersIn(live, pooled);
    EXPECT_EQ(live, culling.visibleRenderers.size());
    EXPECT_LT(live, firstLive);
    EXPECT_EQ(live + pooled, firstLive) << "every buffer reused or pooled, none made anew";

    // Unloaded from the device: nothing held, and the next frame builds its buffers again.
    GetITerrainManager()->UnloadFromGfxDevice();
    buffersIn(live, pooled);
    EXPECT_EQ(live + pooled, 0u);
    ResetCullingOutput(culling);
    CullCamera(camera, culling);
    renderAndCheck("frame after the unload");
    buffersIn(live, pooled);
    EXPECT_EQ(live, culling.visibleRenderers.size());

    // Rebuilt between the cull and the draw (a script may do it): the
    // renderers already queued still draw their trees.
    ResetCullingOutput(culling);
    CullCamera(camera, culling);
    left.terrain.OnTerrainChanged(kRebuildAll);
    right.terrain.OnTerrainChanged(kRebuildAll);
    EXPECT_EQ(left.terrain.GetCameraRendererCount(), 0u);
    renderAndCheck("frame rebuilt after its cull");

    DeleteRenderLoop(loop);
    cameratest::DestroyCamera(camera);
}

/// The lit frame's shader: grey = 0.2 + 0.8 * max(0, dot(normalize(n), L)),
/// n the interpolated vertex normal, L the generator's light direction.
std::string GreyLitShader(const std::vector<double>& light)
{
    const std::string l = "vec3(" + std::to_string(light[0]) + ", " + std::to_string(light[1]) + ", " +
                          std::to_string(light[2]) + ")";
    const std::string bindings = R"(Bind "vertex" Vertex Bind "normal" Normal Matrix 0 [glstate_matrix_mvp] )";
    const std::string shade = "  highp float grey = 0.2 + 0.8 * max(0.0, dot(normalize(v_normal), " + l + "));\n";
    return R"(Shader "Tests/TerrainGreyLit" { SubShader { Pass { Cull Off
Program "vp" {
SubProgram "gles " { )" + bindings + R"("!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec3 v_normal;
void main ()
{
  v_normal = _glesNormal;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
varying highp vec3 v_normal;
void main ()
{
)" + shade + R"(  gl_FragData[0] = vec4(grey, grey, grey, 1.0);
}
#endif
" }
SubProgram "gles3 " { )" + bindings + R"("!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
out highp vec3 v_normal;
void main ()
{
  v_normal = _glesNormal;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
in highp vec3 v_normal;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
)" + shade + R"(  _glesFragColor = vec4(grey, grey, grey, 1.0);
}
#endif
" } }
Program "fp" { SubProgram "gles " { "!!GLES" } SubProgram "gles3 " { "!!GLES3" } } } } Fallback Off })";
}

nlohmann::json LoadFrameOracle(const char* name)
{
    std::ifstream file(std::string(VELTO_TERRAIN_SCENES) + "/" + name);
    EXPECT_TRUE(file.good()) << name;
    return file.good() ? nlohmann::json::parse(file) : nlohmann::json();
}

/// Straight down over the middle of hills, x to the right and z up the
/// screen, as the generator's frames look.
Camera& MakeTopDownCamera(int size, float unitsPerPixel)
{
    Camera& camera = cameratest::MakeCamera(Vector3f(64.0f, 100.0f, 64.0f));
    camera.GetGameObject().GetTransformPtr()->SetRotation(
        AxisHalfAngleToQuaternion(Vector3f(1.0f, 0.0f, 0.0f), float(M_PI) * 0.25f));
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(float(size) * unitsPerPixel * 0.5f);
    camera.SetNear(0.3f);
    camera.SetFar(200.0f);
    return camera;
}

/// A directional light shining away from towards (a unit vector).
lighttest::LightSpec DirectionalLightFrom(const std::vector<double>& towards, const ColorRGBAf& color,
                                          float intensity)
{
    const Vector3f forward = -Vector3f(float(towards[0]), float(towards[1]), float(towards[2]));
    const Vector3f axis = Normalize(Cross(Vector3f(0.0f, 0.0f, 1.0f), forward));
    lighttest::LightSpec light;
    light.type = kLightTypeDirectional;
    light.rotation = AxisHalfAngleToQuaternion(axis, std::acos(forward.z) * 0.5f);
    light.color = color;
    light.intensity = intensity;
    // A pixel light whatever the quality's budget, so the extra light takes its pass.
    light.renderMode = kLightRenderImportant;
    return light;
}

TEST_P(TerrainFrame, HillsSeenStraightDownShadeAsPythonsNormalsOverTheSameTriangles)
{
    const nlohmann::json oracle = LoadFrameOracle("hills-frame.json");
    ASSERT_FALSE(oracle.is_null());
    const int size = oracle["pixels"];
    const std::vector<int> grey = oracle["grey"];
    UseDeviceOfSize(size);

    PlacedTerrain hills("hills", Vector3f(0.0f, 0.0f, 0.0f));
    hills.terrain.m_MaterialTemplate = MaterialOf(GreyLitShader(oracle["light"]));
    ASSERT_TRUE(hills.terrain.m_MaterialTemplate->GetShader()->IsSupported()) << "on ES " << Level();
    // Every patch at level 0: the triangles are the sample cells'.
    hills.terrain.m_HeightmapPixelError = 0.001f;

    Camera& camera = MakeTopDownCamera(size, oracle["unitsPerPixel"]);
    RenderLoop* loop = CreateRenderLoop(camera);
    CullingOutput culling;
    CullCamera(camera, culling);
    PatchQuadTree* tree = hills.terrain.GetCurrentPatchQuadTree(camera);
    ASSERT_NE(tree, nullptr);
    for (const PatchNode& node : tree->GetNodes())
    {
        ASSERT_TRUE(node.state != PatchState::Drawn || node.level == 0) << "patch " << node.x << ", " << node.z;
    }

    std::vector<int> expected;
    for (int value : grey)
        expected.insert(expected.end(), {value, value, value});
    ExpectPixelsNear(DrawFrame(camera, *loop, culling, size, size), size, expected, {}, "Python's grey");
    DeleteRenderLoop(loop);
    cameratest::DestroyCamera(camera);
}

/// A texture of side texels square, rows from v 0, sampled as the filter says.
Texture2D* MakeSplatTexture(const std::vector<ColorRGBA32>& texels, int side, int filter)
{
    Texture2D* texture = ProduceObject<Texture2D>();
    texture->Reset();
    EXPECT_TRUE(texture->InitTexture(side, side, TextureFormat::RGBA32, 0, 1));
    texture->SetPixels32(0, texels.data(), int(texels.size()));
    texture->SetFilterMode(filter);
    texture->SetWrapMode(kTexWrapRepeat);
    texture->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return texture;
}

ColorRGBA32 Bytes(const nlohmann::json& rgb)
{
    return ColorRGBA32(UInt8(rgb[0].get<int>()), UInt8(rgb[1].get<int>()), UInt8(rgb[2].get<int>()), 255);
}

TEST_P(TerrainFrame, FiveSplatLayersNearTheCameraShadeAsNumpysBlendOfTheirWeightsUnderTwoLights)
{
    const nlohmann::json oracle = LoadFrameOracle("splat-frame.json");
    ASSERT_FALSE(oracle.is_null());
    const int size = oracle["pixels"];
    const int alphamap = oracle["alphamap"];
    const std::vector<int> expected = oracle["expected"];
    const std::vector<int> compared = oracle["compared"];
    UseDeviceOfSize(size);
    testsupport::LogCapture log;

    // Without a template the terrain takes the built-in shaders by name; the
    // diffuse terrain template takes the first pass's passes and names the rest.
    for (const bool throughTemplate : {false, true})
    {
        SCOPED_TRACE(throughTemplate ? "through the diffuse terrain template" : "by name");
        PlacedTerrain hills("hills", Vector3f(0.0f, 0.0f, 0.0f));
        if (throughTemplate)
            hills.terrain.m_MaterialTemplate =
                Keep(Material::CreateMaterial(m_Mapper->FindShader("Nature/Terrain/Diffuse"), 0));
        hills.terrain.m_HeightmapPixelError = 0.001f;
        hills.terrain.m_BasemapDistance = 1000.0f;
        std::vector<ColorRGBA32> checker;
        for (const nlohmann::json& texel : oracle["checker"])
            checker.push_back(Bytes(texel));
        std::vector<Texture2D*> textures = {MakeSplatTexture(checker, 2, kTexFilterPoint)};
        for (const nlohmann::json& colour : oracle["colours"])
            textures.push_back(MakeSplatTexture(std::vector<ColorRGBA32>(16, Bytes(colour)), 4, kTexFilterBilinear));
        std::vector<SplatPrototype> layers(textures.size());
        for (size_t l = 0; l < layers.size(); ++l)
            layers[l].texture = textures[l];
        layers[0].tileSize = Vector2f(oracle["tileSize"][0], oracle["tileSize"][1]);
        layers[0].tileOffset = Vector2f(oracle["tileOffset"][0], oracle["tileOffset"][1]);
        SplatDatabase& splats = hills.data->GetSplatDatabase();
        splats.SetAlphamapResolution(alphamap);
        splats.SetSplatPrototypes(layers);
        std::vector<float> weights;
        for (int byte : oracle["weights"].get<std::vector<int>>())
            weights.push_back(float(byte) / 255.0f);
        splats.SetAlphamaps(0, 0, alphamap, alphamap, weights.data());

        settings->SetAmbientLight(ColorRGBAf(oracle["ambient"], oracle["ambient"], oracle["ambient"], 1.0f));
        const std::vector<double> extra = oracle["extraColour"];
        lighttest::LightSet lights({DirectionalLightFrom(oracle["light"], ColorRGBAf(1, 1, 1, 1), oracle["diffuse"]),
                                    DirectionalLightFrom(oracle["extraLight"],
                                                         ColorRGBAf(float(extra[0]), float(extra[1]), float(extra[2]), 1),
                                                         1.0f)});

        Camera& camera = MakeTopDownCamera(size, oracle["unitsPerPixel"]);
        RenderLoop* loop = CreateRenderLoop(camera);
        CullingOutput culling;
        CullCamera(camera, culling);
        PatchQuadTree* tree = hills.terrain.GetCurrentPatchQuadTree(camera);
        ASSERT_NE(tree, nullptr);
        int drawn = 0;
        for (const PatchNode& node : tree->GetNodes())
            drawn += node.state == PatchState::Drawn;
        EXPECT_EQ(camera.GetIntermediateRenderers().GetCount(), 2 * drawn) << "a first and an add pass a patch";

        ExpectPixelsNear(DrawFrame(camera, *loop, culling, size, size), size, expected, compared, "numpy");
        for (const testsupport::LoggedEntry& entry : log.Entries())
            ADD_FAILURE() << "reported: " << entry.message;

        DeleteRenderLoop(loop);
        cameratest::DestroyCamera(camera);
        for (const PPtr<Texture2D>& alpha : splats.GetAlphaTextures())
            DestroyObjectAndFree(static_cast<Texture2D*>(alpha));
        for (Texture2D* texture : textures)
            DestroyObjectAndFree(texture);
    }
}

// The builder's meadow, its details alone, drawn through the camera's cull
// by the built-in detail shaders: billboards, vertex-lit and waving meshes,
// against numpy's drawing of the same objects (meadow_frame_reference.py).
TEST_P(TerrainFrame, AMeadowsDetailsDrawWherePythonPlacesThemInTheColoursTheShadersState)
{
    const nlohmann::json scene = LoadFrameOracle("meadow.json");
    ASSERT_FALSE(scene.is_null());
    const nlohmann::json& details = scene["details"];
    const nlohmann::json& pose = details["camera"];
    const int size = pose["pixels"];
    UseDeviceOfSize(size);
    testsupport::LogCapture log;

    PlacedTerrain meadow("meadow", Vector3f(0.0f, 0.0f, 0.0f));
    meadow.terrain.m_EditorRenderFlags = 4;
    meadow.terrain.m_DetailObjectDistance = details["distance"];
    Material* textured = Keep(Material::CreateMaterial(m_Mapper->FindShader("Diffuse"), 0));
    const terraintest::MeadowDetails painted(*meadow.data, details, textured);

    settings->SetAmbientLight(ColorRGBAf(details["ambient"], details["ambient"], details["ambient"], 1.0f));
    lighttest::LightSet lights(
        {DirectionalLightFrom(details["light"], ColorRGBAf(1, 1, 1, 1), details["lightIntensity"])});
    const std::vector<float> position = pose["position"];
    Camera& camera = cameratest::MakeCamera(Vector3f(position[0], position[1], position[2]));
    camera.GetGameObject().GetTransformPtr()->SetRotation(
        AxisHalfAngleToQuaternion(Vector3f(1.0f, 0.0f, 0.0f), pose["pitch"].get<float>() * float(M_PI) / 360.0f));
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(pose["orthographicSize"]);
    camera.SetNear(pose["near"]);
    camera.SetFar(pose["far"]);
    camera.SetClearFlags(kCameraClearSolidColor);
    camera.SetBackgroundColor(ColorRGBAf(1, 0, 1, 1));
    RenderLoop* loop = CreateRenderLoop(camera);
    CullingOutput culling;
    CullCamera(camera, culling);
    EXPECT_GT(camera.GetIntermediateRenderers().GetCount(), 0) << "patch meshes queued";
    const GfxDeviceTests::Pixels pixels = DrawFrame(camera, *loop, culling, size, size);
    for (const testsupport::LoggedEntry& entry : log.Entries())
        ADD_FAILURE() << "reported: " << entry.message;

    nlohmann::json frame;
    frame["pixels"] = std::vector<int>(pixels.begin(), pixels.end());
    testsupport::TempFolder folder;
    const std::string path = folder / "meadow-frame.json";
    std::ofstream(path) << frame.dump();
    // Kept where the variable names, to look at a failing frame.
    if (const char* keep = getenv("VELTO_KEEP_MEADOW_FRAME"))
        std::ofstream(keep) << frame.dump();
    const ShellTests::RunResult python =
        ShellTests::RunCommand(std::string(VELTO_PYTHON) + " " + VELTO_MEADOW_FRAME_REFERENCE + " " +
                               VELTO_TERRAIN_SCENES + "/meadow.json " + path + " 2>&1");
    EXPECT_EQ(python.exitCode, 0) << python.output;

    DeleteRenderLoop(loop);
    cameratest::DestroyCamera(camera);
}

INSTANTIATE_TEST_SUITE_P(Levels, TerrainFrame, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace
