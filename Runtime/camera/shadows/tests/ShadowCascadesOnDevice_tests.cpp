// The shadow scene's directional light on the OpenGL ES devices over Mesa,
// with the device's cascades and shadow collection faked on (no OpenGL ES
// device has either): a cube on a plane drawn with the shipped shadowed
// shader, seen by a small camera.
//
// The cascaded map: its size, the split distances, each cascade's world-to-
// map matrix (its tile of the atlas in it) and the depth the casters left in
// each tile, probed texel by texel through the map's own sampler, against
// shadow_cascades_reference.py, which works all of it out from the scene's
// JSON. A single cascade keeps a border of cleared depth, and its casters
// sit where its matrix looks for them (a viewport shrunk for the border
// once moved them by up to a texel).
//
// The collected screen texture: dark at the cube's shadow and lit beside it
// with each pixel read through the cascade of its distance, as the
// one-cascade forward frame shows the same points; the frame drawn over it
// shows there what that frame shows. Soft shadows (ES 3: the ES 2 device
// forbids screen-space shadows) are that texture averaged over the blur's
// disc of taps, worked out here from the hard one.

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/camera/renderloop/ForwardRenderLoop.h"
#include "Runtime/camera/renderloop/ForwardShadows.h"
#include "Runtime/camera/renderloop/RenderLoopServices.h"
#include "Runtime/camera/rendersettings/RenderSettings.h"
#include "Runtime/camera/scene/RendererScene.h"
#include "Runtime/camera/setup/tests/CameraDeviceFixture.h"
#include "Runtime/camera/shadows/ScreenSpaceShadows.h"
#include "Runtime/camera/shadows/ShadowHooks.h"
#include "Runtime/camera/shadows/ShadowMapRendering.h"
#include "Runtime/camera/visiblelights/tests/LightTestSupport.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/image/formats/ImageReference.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/textures/builtin/BuiltinTextures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using cameradevicetest::CameraDeviceTest;
// The frame size goes to the reference script, the window, the target and every readback, so all
// of them change together through these two constants.
constexpr int kWidth = 256;
constexpr int kHeight = 192;

/// An axis-aligned box drawn as its six faces, or only its top face (the
/// plane), casting and receiving shadows.
class BoxRenderer : public RendererSceneClient
{
public:
    // There is no transform: the box is given in world space, so its local and world bounds are
    // the same. The material is borrowed and has to outlive the box.
    BoxRenderer(const Vector3f& center, const Vector3f& half, Material* material, bool topOnly)
        : m_Center(center), m_Half(half), m_Material(material), m_TopOnly(topOnly)
    {
        m_Info.worldAABB = AABB(center, half);
        m_Info.localAABB = m_Info.worldAABB;
        m_Info.invScale = 1.0f;
    }
    AABB GetSceneWorldBounds() override { return m_Info.worldAABB; }
    int GetSceneLayer() const override { return 0; }
    const RendererTransformInfo& GetSceneTransformInfo() override { return m_Info; }
    void SetSceneHandle(int handle) override { m_Handle = handle; }
    int GetSceneHandle() const override { return m_Handle; }
    void RendererBecameVisible() override {}
    void RendererBecameInvisible() override {}
    int GetMaterialCount() const override { return 1; }
    Material* GetRenderMaterial(int) const override { return m_Material; }
    bool GetRenderCastShadows() const override { return true; }
    bool GetRenderReceiveShadows() const override { return true; }
    // Writes the faces as immediate quads in world space: 24 vertices for a whole box, 4 when only
    // the top is drawn.
    void RenderSubset(int, const ChannelAssigns&) override
    {
        GfxDevice& device = GetGfxDevice();
        device.ImmediateBegin(kPrimitiveQuads);
        const Vector3f axes[3] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};
        for (int i = 0; i < 3; ++i)
            for (const float side : {-1.0f, 1.0f})
            {
                // Only axis 1 with side +1, the face towards +y, gets through for the plane.
                if (m_TopOnly && !(i == 1 && side > 0.0f))
                    continue;
                const Vector3f normal = axes[i] * side;
                // Taking the next two axes in cyclic order makes u x v point along the positive
                // axis. For the negative side they are swapped, so u x v follows the normal again:
                // for -y, u = x and v = z, and x x z = -y. All faces thus wind the same way seen
                // from outside.
                Vector3f u = axes[(i + 1) % 3], v = axes[(i + 2) % 3];
                if (side < 0.0f)
                    std::swap(u, v);
                // Scaling the normal by the half size moves the centre along that one axis: half
                // (1, 2, 3) and normal +y give (0, 2, 0). The plane has a half height of 0, so its
                // top lies at its centre.
                const Vector3f center = m_Center + Scale(normal, m_Half);
                const Vector3f su = Scale(u, m_Half), sv = Scale(v, m_Half);
                for (const Vector3f& corner : {center - su - sv, center + su - sv, center + su + sv, center - su + sv})
                {
                    device.ImmediateNormal(normal.x, normal.y, normal.z);
                    device.ImmediateVertex(corner.x, corner.y, corner.z);
                }
            }
        device.ImmediateEnd();
    }

private:
    static Vector3f Scale(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x * b.x, a.y * b.y, a.z * b.z); }

    Vector3f m_Center, m_Half;
    Material* m_Material;
    bool m_TopOnly;
    // Stays -1 until AddBox stores the handle the scene gave; TearDown removes the box by it.
    int m_Handle = -1;
    RendererTransformInfo m_Info;
};

/// One probe of the map: a texel and two reference depths, with what the
/// comparisons must give (1: the stored depth is at least the reference).
struct Probe
{
    // The stored depth should lie in [low, high). A depth of 0.5 between 0.4 and 0.6 gives
    // lowPasses 1 and highPasses 0. The shader limits high to 1, so a cleared depth of 1 passes
    // both when high is 1 or more.
    float u, v, low, high;
    int lowPasses, highPasses;
};

// A pixel of the frame with the cascade its distance falls in and whether the cube's shadow covers
// it. The tests truncate x and y to whole pixels.
struct ScreenPoint
{
    float x, y;
    int cascade;
    bool shadowed;
};

/// What the reference script worked out for one cascade count.
struct Reference
{
    // Camera position (0-2), rotation (3-6), field of view, near and far (7-9); light rotation
    // (10-13), strength (14) and bias (15); cube centre (16-18) and half size (19); the plane's
    // half size (20).
    std::vector<float> scene;
    int mapWidth = 0, mapHeight = 0;
    std::vector<float> splits;
    // By cascade: first a flag that is 0 for a disabled cascade, then the four viewport values of
    // its tile.
    std::map<int, std::vector<int>> tiles;
    // By cascade, sixteen numbers row after row: element (row, column) is at row * 4 + column.
    std::map<int, std::vector<float>> matrices;
    std::vector<Probe> probes;
    std::vector<ScreenPoint> screen;
};

// Runs the script and sorts its output lines by their first word. If the script fails, the
// reference stays empty or partly filled, which is why callers assert on the sizes before they
// index into it.
Reference RunCascadeReference(int cascades)
{
    const std::string output = GfxDeviceTests::RunPythonScript(
        "../../camera/shadows/tests/shadow_cascades_reference.py",
        {std::string(VELTO_SHADOW_SCENE), std::to_string(kWidth), std::to_string(kHeight), std::to_string(cascades)});
    Reference reference;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
    {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        std::vector<float> numbers;
        // Reading stops at the first word that is not a number. The line then has too few numbers,
        // and the size checks below drop it.
        for (float value; words >> value;)
            numbers.push_back(value);
        // "scene" and "split" lines are stored whatever their length, so their sizes are left to
        // the callers: 22 and 5. Lines of an unknown kind are ignored.
        if (kind == "scene")
            reference.scene = numbers;
        else if (kind == "map" && numbers.size() == 2)
        {
            reference.mapWidth = static_cast<int>(numbers[0]);
            reference.mapHeight = static_cast<int>(numbers[1]);
        }
        else if (kind == "split")
            reference.splits = numbers;
        else if (kind == "tile" && numbers.size() == 6)
            reference.tiles[static_cast<int>(numbers[0])] = {static_cast<int>(numbers[1]), static_cast<int>(numbers[2]),
                                                            static_cast<int>(numbers[3]), static_cast<int>(numbers[4]),
                                                            static_cast<int>(numbers[5])};
        else if (kind == "matrix" && numbers.size() == 17)
            reference.matrices[static_cast<int>(numbers[0])] = std::vector<float>(numbers.begin() + 1, numbers.end());
        else if (kind == "probe" && numbers.size() == 6)
            reference.probes.push_back({numbers[0], numbers[1], numbers[2], numbers[3], static_cast<int>(numbers[4]),
                                        static_cast<int>(numbers[5])});
        else if (kind == "screen" && numbers.size() == 4)
            reference.screen.push_back({numbers[0], numbers[1], static_cast<int>(numbers[2]), numbers[3] != 0.0f});
    }
    return reference;
}

// Per probe quad: red 1 when the stored depth at texture coordinates xy is
// at least z, green 1 when it is at least the second set's x. ES 3 asks the
// native map's own comparison; ES 2 compares the depth texture's value.
const char kProbeShaderText[] = R"(Shader "Tests/ShadowMapProbe" {
Properties { _ShadowMapTexture ("", 2D) = "white" {} }
SubShader { Pass { Cull Off ZTest Always ZWrite Off
Program "vp" {
SubProgram "gles " { Bind "vertex" Vertex Bind "texcoord" TexCoord0 Bind "texcoord1" TexCoord1 "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec4 _glesMultiTexCoord0;
attribute highp vec4 _glesMultiTexCoord1;
varying highp vec4 v_probe;
varying highp float v_high;
void main() { v_probe = _glesMultiTexCoord0; v_high = _glesMultiTexCoord1.x; gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
uniform highp sampler2D _ShadowMapTexture;
varying highp vec4 v_probe;
varying highp float v_high;
void main() {
  highp float stored = texture2D(_ShadowMapTexture, v_probe.xy).r;
  gl_FragColor = vec4(stored >= v_probe.z ? 1.0 : 0.0, stored >= min(v_high, 1.0) ? 1.0 : 0.0, 0.0, 1.0);
}
#endif
" }
SubProgram "gles3 " { Bind "vertex" Vertex Bind "texcoord" TexCoord0 Bind "texcoord1" TexCoord1 "!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
in highp vec4 _glesMultiTexCoord1;
out highp vec4 v_probe;
out highp float v_high;
void main() { v_probe = _glesMultiTexCoord0; v_high = _glesMultiTexCoord1.x; gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
uniform highp sampler2DShadow _ShadowMapTexture;
in highp vec4 v_probe;
in highp float v_high;
out highp vec4 _glesFragColor;
void main() {
  _glesFragColor = vec4(texture(_ShadowMapTexture, v_probe.xyz), texture(_ShadowMapTexture, vec3(v_probe.xy, min(v_high, 1.0))), 0.0, 1.0);
}
#endif
" } }
Program "fp" { SubProgram "gles " { "!!GLES" } SubProgram "gles3 " { "!!GLES3" } } } } })";

// The loop asks CascadeCount for its number of cascades, so a test switches the count by writing
// this variable, without installing the services again. TearDown puts it back to 1.
int g_Cascades = 1;
int CascadeCount()
{
    return g_Cascades;
}
// Read through QualityShadowsLevel in the same way. The soft-shadow test raises it to 2; the other
// tests run at 1.
int g_QualityShadows = 1;
int QualityShadowsLevel()
{
    return g_QualityShadows;
}

// The forward loop's collector, read back before the loop draws with it.
void (*g_RenderLightShadowMap)(RenderLoop&, const ShadowMapRequest&, ShadowMapResult&) = nullptr;
// Where the next collected texture is copied; null means no readback. It points at a vector local
// to a test, so the test clears it as soon as its frames are drawn.
GfxDeviceTests::Pixels* g_Collected = nullptr;
// Stands in for the loop's shadow hook: it calls the real one, then copies the result if that is a
// screen-space texture. Otherwise the vector stays as it was, and a test that finds it empty knows
// nothing was collected.
void ReadCollectedShadows(RenderLoop& loop, const ShadowMapRequest& request, ShadowMapResult& result)
{
    // Has to come first, since the checks below look at the result it fills in.
    g_RenderLightShadowMap(loop, request, result);
    if (!result.screenSpace || result.shadowMap == nullptr || g_Collected == nullptr)
        return;
    RenderTexture::SetActive(result.shadowMap);
    // Four bytes per pixel, rows tightly packed: 256 * 192 * 4 = 196608 bytes.
    g_Collected->resize(static_cast<size_t>(kWidth) * kHeight * 4);
    ImageReference image(kWidth, kHeight, kWidth * 4, TextureFormat::RGBA32, g_Collected->data());
    GetGfxDevice().ReadbackImage(image, 0, 0, kWidth, kHeight, 0, 0);
}

class ShadowCascadesOnDevice : public CameraDeviceTest
{
protected:
    // Builds the scene from the script's numbers, so the drawn scene and the expected values share
    // one source. The loop's stages, services and capabilities are global, so whatever is changed
    // here is undone in TearDown.
    void SetUp() override
    {
        // A fatal failure inside the base class returns only from that function, so it is checked
        // for here before any device work.
        CameraDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        // Run with one cascade, mainly for the scene's numbers; each test runs the script again
        // for the counts it draws with.
        m_Reference = RunCascadeReference(1);
        ASSERT_EQ(m_Reference.scene.size(), 22u) << "the reference did not run";
        const std::vector<float>& s = m_Reference.scene;

        m_Shader = Keep(ProduceObject<Shader>());
        ASSERT_TRUE(m_Shader->SetScript(cameradevicetest::ReadAsset("Shaders/Lit-Shadowed.shader")));
        ASSERT_TRUE(m_Shader->IsSupported()) << "the shadowed shader runs on ES " << Level();
        InitBuiltinTextures();
        InstallShadowHooks();
        RenderLoopStages stages;
        stages.forward = RunForwardLoop;
        // The earlier stages come back as the return value and are kept for TearDown.
        m_SavedStages = SetRenderLoopStages(stages);
        RenderLoopServices services;
        services.pixelLightCount = [] { return 4; };
        services.shadows = &QualityShadowsLevel;
        // The script's arguments are the scene, the frame size and the cascade count. The
        // distance, resolution and projection set here are not among them, so they have to agree
        // with what the script works from.
        services.shadowDistance = [] { return 50.0f; };
        services.shadowResolution = [] { return 3; };
        services.shadowProjection = [] { return 0; };
        services.shadowCascades = &CascadeCount;
        SetRenderLoopServices(&services);
        // Without this the light would be drawn with one cascade whatever CascadeCount returns,
        // and the runs with 2 and 4 would fail.
        GetGraphicsCaps().hasShadowCascades = true;

        settings = &GetRenderSettings();
        settings->SetAmbientLight(ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f));
        GetRenderManager().SetWindowRect(Rectf(0, 0, kWidth, kHeight));
        target = MakeTarget(kWidth, kHeight);
        camera = &cameratest::MakeCamera(Vector3f(s[0], s[1], s[2]));
        camera->GetGameObject().GetTransformPtr()->SetRotation(Quaternionf(s[3], s[4], s[5], s[6]));
        camera->SetFieldOfView(s[7]);
        camera->SetNear(s[8]);
        camera->SetFar(s[9]);
        camera->SetClearFlags(kCameraClearSolidColor);
        camera->SetBackgroundColor(ColorRGBAf(0.1f, 0.1f, 0.15f, 1.0f));
        camera->SetRenderingPath(kRenderPathForward);
        camera->SetTargetTexture(target);

        lighttest::LightSpec sun;
        sun.type = kLightTypeDirectional;
        sun.rotation = Quaternionf(s[10], s[11], s[12], s[13]);
        sun.intensity = 0.35f;
        sun.shadows = kShadowHard;
        sun.renderMode = kLightRenderImportant;
        Light& light = m_Lights->Add(sun);
        sunLight = &light;
        // The strength also sets how dark the collected texture gets: a fully shadowed pixel holds
        // 1 - strength.
        light.SetShadowStrength(s[14]);
        light.SetShadowBias(s[15]);

        Material* material = Keep(Material::CreateMaterial(m_Shader, 0));
        material->SetColor(Tintora::GetPropertyID("_Color"), ColorRGBAf(1, 1, 1, 1));
        const float ground = s[20];
        // The ground is a box of zero height at y = 0, drawn as its top face only; the second box
        // is the cube that shadows it.
        AddBox(Vector3f(0, 0, 0), Vector3f(ground, 0, ground), material, true);
        AddBox(Vector3f(s[16], s[17], s[18]), Vector3f(s[19], s[19], s[19]), material, false);
    }
    // Also runs when SetUp stopped early, so the camera and settings are checked for null and the
    // loop over the boxes may have nothing to do.
    void TearDown() override
    {
        // The scene was given references to these boxes, so they leave it before they are freed.
        for (auto& box : m_Boxes)
            GetRendererScene().RemoveRenderer(box->GetSceneHandle());
        m_Boxes.clear();
        m_Lights.reset();
        if (camera != nullptr)
            cameratest::DestroyCamera(*camera);
        if (settings != nullptr)
        {
            // The manager slot is emptied first, so that it never points at freed settings.
            SetManagerInSlot(kRenderSettingsSlot, nullptr);
            DestroyObjectAndFree(settings);
        }
        // The capabilities and the two globals outlive the fixture; left set, they would change
        // the tests that run after this one.
        GetGraphicsCaps().hasShadowCascades = false;
        GetGraphicsCaps().hasShadowCollectorPass = false;
        g_Cascades = 1;
        g_QualityShadows = 1;
        RemoveShadowHooks();
        ReleaseBuiltinTextures();
        SetRenderLoopServices(nullptr);
        SetRenderLoopStages(m_SavedStages);
        CameraDeviceTest::TearDown();
    }

    void AddBox(const Vector3f& center, const Vector3f& half, Material* material, bool topOnly)
    {
        // Each box has its own heap allocation, so the address handed to the scene stays the same
        // when the vector grows.
        m_Boxes.push_back(std::make_unique<BoxRenderer>(center, half, material, topOnly));
        m_Boxes.back()->SetSceneHandle(GetRendererScene().AddRenderer(*m_Boxes.back()));
    }

    /// The stored depth at each probe through the comparisons, as (red, green) 0 or 1.
    std::vector<std::pair<int, int>> ReadProbes(RenderTexture* map, const std::vector<Probe>& probes)
    {
        // Draws one quad per probe into a target of count x 1 pixels, so pixel i holds the two
        // answers for probe i. The list must not be empty, or the target would have no width; the
        // caller asserts that.
        const int count = static_cast<int>(probes.size());
        RenderTexture* row = MakeTarget(count, 1);
        Material* material = MaterialOf(kProbeShaderText);
        material->SetTexture(Tintora::GetPropertyID("_ShadowMapTexture"), map);
        RenderTexture::SetActive(row);
        SetPassThroughState(count, 1);
        material->SetPass(0);
        GfxDevice& device = GetGfxDevice();
        device.ImmediateBegin(kPrimitiveQuads);
        for (int i = 0; i < count; ++i)
        {
            // Splits the clip range -1 to 1 into equal strips one pixel wide: with 4 probes, probe
            // 1 covers -0.5 to 0, which is pixel 1.
            const float x0 = -1.0f + 2.0f * i / count, x1 = -1.0f + 2.0f * (i + 1) / count;
            for (const auto& [x, y] : {std::pair<float, float>{x0, -1}, {x1, -1}, {x1, 1}, {x0, 1}})
            {
                // All four corners carry the same values, so interpolation leaves them constant
                // over the pixel. They are set before the vertex, which picks up the current
                // coordinates.
                device.ImmediateTexCoord(0, probes[i].u, probes[i].v, probes[i].low);
                device.ImmediateTexCoord(1, probes[i].high, 0.0f, 0.0f);
                device.ImmediateVertex(x, y, 0.0f);
            }
        }
        device.ImmediateEnd();
        const GfxDeviceTests::Pixels pixels = ReadBack(count, 1);
        RenderTexture::SetActive(nullptr);
        std::vector<std::pair<int, int>> results;
        // Each comparison is written as 0 or 1, so it reads back near 0 or 255 and is split at the
        // middle. Red is byte 0 of a pixel, green byte 1.
        for (int i = 0; i < count; ++i)
            results.emplace_back(pixels[i * 4] > 127 ? 1 : 0, pixels[i * 4 + 1] > 127 ? 1 : 0);
        return results;
    }

    /// The camera's forward frame.
    GfxDeviceTests::Pixels RenderFrame()
    {
        // Culls afresh for each frame, so a cascade count or light setting changed between two
        // calls takes effect in the second.
        CullingOutput culling;
        CullCamera(*camera, culling);
        camera->Render(culling, kRenderFlagSetTarget);
        // The target is made active again for the readback, whatever target the rendering left
        // active.
        RenderTexture::SetActive(target);
        GfxDeviceTests::Pixels pixels = ReadBack(kWidth, kHeight);
        RenderTexture::SetActive(nullptr);
        return pixels;
    }

    Camera* camera = nullptr;
    Light* sunLight = nullptr;
    RenderTexture* target = nullptr;
    RenderSettings* settings = nullptr;
    // The one-cascade run, kept for its scene numbers; its strength is needed again by the
    // collector test.
    Reference m_Reference;

private:
    Shader* m_Shader = nullptr;
    std::unique_ptr<lighttest::LightSet> m_Lights = std::make_unique<lighttest::LightSet>();
    std::vector<std::unique_ptr<BoxRenderer>> m_Boxes;
    RenderLoopStages m_SavedStages;
};

// Calls RenderShadowMaps directly, without the forward loop, and compares its size, splits,
// matrices, last viewport and stored depths with the script's for 1, 2 and 4 cascades.
TEST_P(ShadowCascadesOnDevice, EachCascadeDrawsItsCastersIntoItsOwnTileOfTheAtlas)
{
    for (const int cascades : {1, 2, 4})
    {
        SCOPED_TRACE(testing::Message() << cascades << " cascades on ES " << Level());
        g_Cascades = cascades;
        const Reference expected = RunCascadeReference(cascades);
        // Five split distances are expected for every count, even for a single cascade.
        ASSERT_EQ(expected.splits.size(), 5u) << "the reference did not run";
        ASSERT_EQ(static_cast<int>(expected.tiles.size()), cascades);

        CullingOutput culling;
        CullCamera(*camera, culling);
        ASSERT_NE(culling.shadowCullData.camera, nullptr) << "the cull made no shadow data";
        ASSERT_EQ(culling.shadowLightIndices.size(), 1u);
        const VisibleLight& light = culling.visibleLights.lights[static_cast<size_t>(culling.shadowLightIndices[0])];
        // A copy, because RenderShadowMaps takes the data by non-const reference; the cascade
        // count and splits checked below are read from it after the call.
        ShadowCullData data = culling.shadowCullData;
        EXPECT_EQ(data.viewportWidth, kWidth);
        const MinMaxAABB receivers(Vector3f(-5, 0, -5), Vector3f(5, 1, 5));
        Matrix4x4f matrices[kMaxShadowCascades];
        RenderTexture* map = RenderShadowMaps(data, light, receivers, matrices);
        ASSERT_NE(map, nullptr);

        EXPECT_EQ(data.cascadeCount, cascades);
        EXPECT_EQ(map->GetDataWidth(), expected.mapWidth);
        EXPECT_EQ(map->GetDataHeight(), expected.mapHeight);
        // The bound is included because four cascades have five distances. The tolerance is
        // relative: a split at 50 may be off by 0.0005.
        for (int i = 0; i <= kMaxShadowCascades; ++i)
            EXPECT_NEAR(data.splitDistances[i], expected.splits[static_cast<size_t>(i)],
                        1e-5f * expected.splits[static_cast<size_t>(i)])
                << "split " << i;

        // The matrices carry the tiles: the linear part as worked out, the
        // offsets within a quarter texel.
        int lastEnabled = -1;
        for (int i = 0; i < cascades; ++i)
        {
            const std::vector<int>& tile = expected.tiles.at(i);
            const std::vector<float>& m = expected.matrices.at(i);
            // Remembers the highest enabled cascade, as a disabled one draws nothing and so does
            // not set the final viewport.
            if (tile[0] != 0)
                lastEnabled = i;
            for (int row = 0; row < 4; ++row)
                for (int column = 0; column < 4; ++column)
                {
                    const float want = m[static_cast<size_t>(row * 4 + column)];
                    // Tolerance for the linear part and the last row: an expected 0.5 may be off
                    // by 0.00015.
                    float slack = 1e-4f + 1e-4f * std::fabs(want);
                    // The x and y offsets are in map coordinates, so a quarter texel depends on
                    // the map: 0.25 / 1024, about 0.00024, for 1024 texels. The depth offset gets
                    // a fixed 0.001.
                    if (column == 3 && row < 2)
                        slack = 0.25f / (row == 0 ? expected.mapWidth : expected.mapHeight);
                    else if (column == 3 && row == 2)
                        slack = 1e-3f;
                    EXPECT_NEAR(matrices[i].Get(row, column), want, slack)
                        << "cascade " << i << (tile[0] != 0 ? "" : " (disabled)") << " [" << row << "][" << column
                        << "]";
                }
        }
        for (int i = cascades; i < kMaxShadowCascades; ++i)
            EXPECT_EQ(matrices[i].Get(0, 0), 0.0f) << "cascade " << i << " past the count";

        // The last cascade drawn leaves its tile as the viewport.
        ASSERT_GE(lastEnabled, 0);
        // Read before ReadProbes, which draws to a target of its own.
        int viewport[4];
        GetGfxDevice().GetViewport(viewport);
        const std::vector<int>& last = expected.tiles.at(lastEnabled);
        EXPECT_EQ(std::vector<int>(viewport, viewport + 4), std::vector<int>(last.begin() + 1, last.end()));

        // The depths in each tile: the cube's top and the open plane where
        // that cascade sees them; a disabled cascade's tile kept cleared.
        ASSERT_GE(expected.probes.size(), static_cast<size_t>(cascades));
        const std::vector<std::pair<int, int>> read = ReadProbes(map, expected.probes);
        for (size_t i = 0; i < read.size(); ++i)
        {
            const Probe& p = expected.probes[i];
            // (1, 0) means the stored depth lies between the two references, (1, 1) that it
            // reaches both, and (0, 0) that it is nearer than either.
            EXPECT_EQ(read[i], std::make_pair(p.lowPasses, p.highPasses))
                << "texel (" << p.u * expected.mapWidth << ", " << p.v * expected.mapHeight << "): stored depth in ["
                << p.low << ", " << p.high << ")";
        }
        // Released only after the probes, which sample the map, and in every round, so the three
        // maps are not held at once.
        GetRenderBufferManager().ReleaseTempBuffer(map);
    }
}

// Compares three sources at the script's points: the forward frame without the collector, the
// collected texture, and the frame drawn over it.
TEST_P(ShadowCascadesOnDevice, TheCollectorShadowsThePlaneThroughTheCascadeOfEachPixelsDistance)
{
    // The one-cascade forward frame: the receivers read the map themselves.
    const GfxDeviceTests::Pixels forward = RenderFrame();
    ASSERT_FALSE(HasFatalFailure());

    // Starts from the installed hooks and replaces one of them. The real function is saved before
    // the wrapper goes in, because the wrapper calls it.
    ForwardShadowHooks hooks = GetForwardShadowHooks();
    g_RenderLightShadowMap = hooks.renderLightShadowMap;
    hooks.renderLightShadowMap = &ReadCollectedShadows;
    SetForwardShadowHooks(&hooks);
    GetGraphicsCaps().hasShadowCollectorPass = true;
    for (const int cascades : {1, 2, 4})
    {
        SCOPED_TRACE(testing::Message() << cascades << " cascades on ES " << Level());
        g_Cascades = cascades;
        const Reference expected = RunCascadeReference(cascades);
        ASSERT_GE(expected.screen.size(), 4u) << "the reference did not run";
        GfxDeviceTests::Pixels collected;
        // Set around this one frame only; a new vector each round keeps an earlier count's pixels
        // from passing for this one's.
        g_Collected = &collected;
        const GfxDeviceTests::Pixels drawn = RenderFrame();
        g_Collected = nullptr;
        ASSERT_EQ(collected.size(), static_cast<size_t>(kWidth) * kHeight * 4) << "nothing was collected";

        // Lit: the plane's colour at the first open point of the forward frame.
        const ScreenPoint* open = nullptr;
        // Keeps the first unshadowed point: once open is set, later ones do not replace it.
        for (const ScreenPoint& point : expected.screen)
            if (!point.shadowed)
                open = open != nullptr ? open : &point;
        ASSERT_NE(open, nullptr);
        const int litRed = At(forward, static_cast<int>(open->x), static_cast<int>(open->y), kWidth)[0];
        // The value expected in full shadow: a strength of 0.6 leaves 0.4, which is 102 of 255.
        // Lit pixels are expected at 255.
        const int strength = static_cast<int>(std::lround(255 * (1.0f - m_Reference.scene[14])));
        std::vector<int> cascadesSeen;
        for (const ScreenPoint& point : expected.screen)
        {
            const int x = static_cast<int>(point.x), y = static_cast<int>(point.y);
            const int frame = At(forward, x, y, kWidth)[0];
            // A pixel counts as shadowed when it is more than 10 levels darker than the open
            // plane: with the plane at 140, 129 is shadowed and 130 is lit.
            const bool frameShadowed = frame < litRed - 10;
            EXPECT_EQ(frameShadowed, point.shadowed) << "the forward frame at pixel " << x << ", " << y << " shows "
                                                     << frame << " where the plane is lit at " << litRed;
            const int term = At(collected, x, y, kWidth)[0];
            EXPECT_NEAR(term, point.shadowed ? strength : 255, 2)
                << "collected at pixel " << x << ", " << y << " (cascade " << point.cascade << ")";
            // The base pass reads the collected term at its pixel.
            EXPECT_NEAR(At(drawn, x, y, kWidth)[0], frame, 2)
                << "the frame over the collected shadows at pixel " << x << ", " << y;
            cascadesSeen.push_back(point.cascade);
        }
        // At least one point must fall in cascade 1, or a collector that always read cascade 0
        // could pass.
        if (cascades == 4)
        {
            EXPECT_NE(std::count(cascadesSeen.begin(), cascadesSeen.end(), 1), 0)
                << "the points reach more than one cascade";
        }
    }
    g_RenderLightShadowMap = nullptr;
}

// Collects the same view twice, first hard and then soft, and blurs the hard texture on the CPU to
// predict the soft one.
TEST_P(ShadowCascadesOnDevice, SoftShadowsAreTheCollectedTermAveragedOverTheDiscOfTaps)
{
    if (Level() == 2)
        GTEST_SKIP() << "the ES 2 device forbids screen-space shadows";
    ASSERT_TRUE(GetGraphicsCaps().allowsScreenSpaceShadows);
    // Only the plain blur is in the build: it blurs with the full softness.
    Shader* blur = Keep(ProduceObject<Shader>());
    ASSERT_TRUE(blur->SetScript(cameradevicetest::ReadAsset("Shaders/Shadow-ScreenBlur.shader")));
    m_Mapper->AddShader(blur, "Hidden/Shadow-ScreenBlur");
    ForwardShadowHooks hooks = GetForwardShadowHooks();
    g_RenderLightShadowMap = hooks.renderLightShadowMap;
    hooks.renderLightShadowMap = &ReadCollectedShadows;
    SetForwardShadowHooks(&hooks);
    GetGraphicsCaps().hasShadowCollectorPass = true;
    // Set together with the light's own soft setting below; the first frame still has the hard
    // light.
    g_QualityShadows = 2;
    g_Cascades = 4;

    GfxDeviceTests::Pixels hard, soft;
    g_Collected = &hard;
    RenderFrame();
    // Only the light's shadow type changes between the two frames, so the blur alone should
    // account for the difference.
    sunLight->SetShadows(kShadowSoft);
    g_Collected = &soft;
    RenderFrame();
    g_Collected = nullptr;
    g_RenderLightShadowMap = nullptr;
    ASSERT_EQ(hard.size(), soft.size());
    // Two empty vectors would pass the size check above, so this rules out that neither frame
    // collected anything.
    ASSERT_FALSE(soft.empty());

    // Each tap reads the nearest texel of the unblurred term, the disc
    // scaled by the softness (4) and the area factor (1 below 640 x 480).
    const double disc[8][2] = {{-0.957152, -0.387798}, {-0.799006, 0.953368}, {0.940856, 0.726248},
                               {0.59923, -0.8810998},  {-0.288248, -0.8555254}, {0.038728, 0.890072},
                               {0.9541, -0.130284},    {-0.455428, 0.317178}};
    // The factor is 1 at 256 x 192, so the scale is 4: a tap at x = 0.9541 reads about 3.8 pixels
    // to the right.
    const double scale = 4.0 * ShadowBlurAreaFactor(kWidth, kHeight);
    // Floors the position to the texel that holds it and clamps it to the frame, so a tap past the
    // border repeats the edge texel.
    auto term = [&](double x, double y) {
        const int tx = std::clamp(static_cast<int>(std::floor(x)), 0, kWidth - 1);
        const int ty = std::clamp(static_cast<int>(std::floor(y)), 0, kHeight - 1);
        return static_cast<double>(At(hard, tx, ty, kWidth)[0]);
    };
    int checked = 0, edges = 0, wrong = 0;
    std::string first;
    // The margin of 8 exceeds the longest tap, under 4 pixels along either axis, so no tap meets
    // the border. Steps of 3 give 59 rows of 80, or 4720 pixels.
    for (int y = 8; y < kHeight - 8; y += 3)
        for (int x = 8; x < kWidth - 8; x += 3)
        {
            // The pixel's own centre plus the eight taps make nine samples of equal weight. With
            // three of them at 0 and six at 255, the average is 170.
            double sum = term(x + 0.5, y + 0.5);
            for (const auto& tap : disc)
                sum += term(x + 0.5 + tap[0] * scale, y + 0.5 + tap[1] * scale);
            const double expected = sum / 9.0;
            const int got = At(soft, x, y, kWidth)[0];
            ++checked;
            // Counts pixels that are partly shadowed and moved by more than 10 levels from the
            // hard term. Without such pixels a blur that did nothing could match everywhere.
            edges += expected > 5 && expected < 250 && std::fabs(expected - At(hard, x, y, kWidth)[0]) > 10 ? 1 : 0;
            // The increment sits behind the tolerance check, so only mismatches are counted, and
            // the message describes the first of them.
            if (std::fabs(got - expected) > 2.5 && wrong++ == 0)
                first = "pixel " + std::to_string(x) + ", " + std::to_string(y) + ": " + std::to_string(got) +
                        " for " + std::to_string(expected);
        }
    EXPECT_EQ(wrong, 0) << first << " (" << checked << " pixels)";
    EXPECT_GT(edges, 10) << "the blur reaches across the shadow's edges";
}

// The parameter is the OpenGL ES level, so each test runs once per device with the suffix ES2 or
// ES3.
INSTANTIATE_TEST_SUITE_P(Levels, ShadowCascadesOnDevice, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace
