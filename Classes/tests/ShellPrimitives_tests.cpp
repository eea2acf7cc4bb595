// The player run in this process over the script-camera fixture, with its
// graphics and built-in resources up, and looked at between refreshes.
//
// Primitives made natively: the mesh filter shows the built-in mesh of the
// shape, the renderer the shared default material, and the colliders (no 3D
// physics in this build) are reported and left out.
//
// The fixture's scripts: a cube made with CreatePrimitive under a sun, the
// main camera's messages and an inverting image filter (the blit is this
// program's own binding, since scripts have no drawing calls yet), the
// shortcuts to the sun's light and the cube's renderer, and screenshots at
// the screen's size and at twice it. The pixels are read with libpng and
// held against lighting and projection worked out here.

#include "Classes/tests/CaptureImages.h"
#include "Classes/tests/InProcessShell.h"
#include "Classes/tests/LoopHookCensus.h"
#include "Host/Scenario/ScenarioDriver.h"
#include "Host/UIKit/tests/UIKitTestSupport.h"
#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/runtime/MonoInternalCalls.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/imagefilters/Blit.h"
#include "Runtime/camera/imagefilters/ImageFilters.h"
#include "Runtime/camera/lights/Light.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/camera/setup/tests/InvertShaderText.h"
#include "Runtime/core/memory/tests/ConsoleCapture.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/player/components/DestroyObjectImmediately.h"
#include "Runtime/player/components/PrimitiveObjects.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/player/resources/BuiltinResourceManager.h"
#include "Runtime/renderers/base/Renderer.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/meshrenderer/MeshFilter.h"
#include "Runtime/renderers/meshrenderer/MeshRenderer.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/textures/base/GLTextureSettings.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// ---------------------------------------------------------------------------
// What the run leaves for the tests.

/// What one primitive showed right after it was made.
struct MadePrimitive
{
    std::string name;
    std::vector<int> classIDs;
    int meshID = -1;
    int builtinMeshID = 0;
    UInt32 vertexCount = 0;
    int materialCount = 0;
    int materialID = -1;
};

/// What a camera shows of its viewport and projection.
struct CameraState
{
    std::array<float, 4> viewport{};
    bool implicitProjection = true;
    std::array<float, 16> projection{};

    bool operator==(const CameraState& other) const
    {
        return viewport == other.viewport && implicitProjection == other.implicitProjection &&
               (implicitProjection || projection == other.projection);
    }
};

/// Every texture's mip bias and every camera's viewport, after a frame.
struct SceneState
{
    std::map<int, float> mipBiases;
    std::map<int, CameraState> cameras;
    int anisoMin = 0;
    int anisoMax = 0;
    std::vector<int> lights;
    std::vector<int> meshRenderers;

    bool operator==(const SceneState& other) const
    {
        return mipBiases == other.mipBiases && cameras == other.cameras && anisoMin == other.anisoMin &&
               anisoMax == other.anisoMax;
    }
};

/// One drawing of the on-screen cameras: the frame's own, or a capture's pass.
struct CameraPass
{
    int frame;
    float probeMipBias;
    int anisoMin;
    int anisoMax;
};

/// One of the main camera's image filters, as the scripts' binding found it.
struct FilterRecord
{
    std::string script;
    bool opaque;
    bool transformsToLDR;

    bool operator==(const FilterRecord& other) const
    {
        return script == other.script && opaque == other.opaque && transformsToLDR == other.transformsToLDR;
    }
};

void PrintTo(const FilterRecord& record, std::ostream* out)
{
    *out << record.script << (record.opaque ? " opaque" : "") << (record.transformsToLDR ? " to-LDR" : "");
}

struct RunRecord
{
    std::string console;
    std::vector<MadePrimitive> made;
    int defaultMaterialID = 0;
    /// After each frame, from the first on.
    std::vector<SceneState> frames;
    std::vector<CameraPass> passes;
    int probeTextureID = 0;
    std::string documents;
    /// Each time the director asked: the opaque list, then the regular one.
    std::vector<std::vector<FilterRecord>> filters;
    /// The loop hooks still empty at the end of the first frame.
    std::vector<std::string> emptyHooks;
};

RunRecord g_Run;
void (*g_PreviousSceneEnd)() = nullptr;
void (*g_PreviousRenderOnscreen)() = nullptr;
Material* g_InvertMaterial = nullptr;
Texture2D* g_ProbeTexture = nullptr;
// The mip bias the probe texture has outside captures.
constexpr float kProbeMipBias = 0.25f;

MadePrimitive Describe(GameObject& primitive, const char* meshFileName)
{
    MadePrimitive made;
    made.name = primitive.GetName();
    for (int i = 0; i < primitive.GetComponentCount(); ++i)
        made.classIDs.push_back(primitive.GetComponentClassIDAtIndex(i));
    if (auto* filter = static_cast<MeshFilter*>(primitive.FindComponentOfExactClass(ClassID(MeshFilter))))
    {
        made.meshID = filter->GetSharedMesh().GetInstanceID();
        if (Mesh* mesh = filter->GetSharedMesh().Resolve())
            made.vertexCount = mesh->GetVertexCount();
    }
    if (Object* builtin = GetBuiltinResourceManager().FindResource(ClassID(Mesh), meshFileName))
        made.builtinMeshID = builtin->GetInstanceID();
    if (Renderer* renderer = primitive.QueryComponent<Renderer>())
    {
        made.materialCount = renderer->GetMaterialCount();
        made.materialID = made.materialCount > 0 ? renderer->GetMaterialPPtr(0).GetInstanceID() : -1;
    }
    return made;
}

template <class T>
std::vector<T*> ObjectsOfClass(int classID)
{
    std::vector<Object*> objects;
    Object::FindObjectsOfClass(classID, &objects, true);
    std::vector<T*> found;
    for (Object* object : objects)
        found.push_back(static_cast<T*>(object));
    return found;
}

SceneState TakeSceneState()
{
    SceneState state;
    for (Texture* texture : ObjectsOfClass<Texture>(ClassID(Texture)))
        state.mipBiases[texture->GetInstanceID()] = texture->GetMipMapBias();
    for (Camera* camera : ObjectsOfClass<Camera>(ClassID(Camera)))
    {
        CameraState& saved = state.cameras[camera->GetInstanceID()];
        const Rectf& rect = camera->GetNormalizedViewportRect();
        saved.viewport = {rect.x, rect.y, rect.width, rect.height};
        saved.implicitProjection = camera->IsImplicitProjectionMatrix();
        const Matrix4x4f& projection = camera->GetProjectionMatrix();
        for (int i = 0; i < 16; ++i)
            saved.projection[static_cast<size_t>(i)] = projection[i];
    }
    GetAnisotropyLimits(state.anisoMin, state.anisoMax);
    for (Light* light : ObjectsOfClass<Light>(ClassID(Light)))
        state.lights.push_back(light->GetInstanceID());
    for (MeshRenderer* renderer : ObjectsOfClass<MeshRenderer>(ClassID(MeshRenderer)))
        state.meshRenderers.push_back(renderer->GetInstanceID());
    return state;
}

void RecordCameraPass()
{
    CameraPass pass{static_cast<int>(g_Run.frames.size()), g_ProbeTexture->GetMipMapBias(), 0, 0};
    GetAnisotropyLimits(pass.anisoMin, pass.anisoMax);
    g_Run.passes.push_back(pass);
    RunHook(g_PreviousRenderOnscreen);
}

/// The inverting filter's blit: "ScriptCamera.InvertFilter::InvertInto".
void InvertInto(MonoObject* source, MonoObject* destination)
{
    BlitWithMaterial(ScriptingObjectToObject<RenderTexture>(source),
                     ScriptingObjectToObject<RenderTexture>(destination), g_InvertMaterial, -1, true);
}

/// "ScriptCamera.Director::RecordImageFilters".
void RecordImageFilters()
{
    std::vector<FilterRecord> record;
    for (Camera* camera : ObjectsOfClass<Camera>(ClassID(Camera)))
    {
        if (camera->GetName() != std::string("Main Camera"))
            continue;
        const ImageFilters& filters = camera->GetImageFilters();
        for (const std::vector<ImageFilter>* list : {&filters.GetOpaqueFilters(), &filters.GetFilters()})
            for (const ImageFilter& filter : *list)
                record.push_back({static_cast<MonoBehaviour*>(filter.filterObj)->GetScriptClassName(), filter.opaque,
                                  filter.transformsToLDR});
    }
    g_Run.filters.push_back(record);
}

void RegisterTestCalls(InternalCallRegistrar registrar)
{
    registrar("ScriptCamera.InvertFilter::InvertInto", ToInternalCallFunction(&InvertInto));
    registrar("ScriptCamera.Director::RecordImageFilters", ToInternalCallFunction(&RecordImageFilters));
}

// The first frame's end: the graphics and resources are up and the scene is loaded.
void PrepareOnce()
{
    GameObject* cube = CreatePrimitive(kPrimitiveCube);
    GameObject* sphere = CreatePrimitive(kPrimitiveSphere);
    if (cube != nullptr && sphere != nullptr)
    {
        g_Run.made.push_back(Describe(*cube, "Cube.fbx"));
        g_Run.made.push_back(Describe(*sphere, "New-Sphere.fbx"));
    }
    if (Material* material = Material::GetDefault())
        g_Run.defaultMaterialID = material->GetInstanceID();
    // Out of the frames the scripts look at.
    DestroyObjectImmediately(cube, false);
    DestroyObjectImmediately(sphere, false);

    Shader* invert = ProduceObject<Shader>();
    invert->SetScript(cameradevicetest::InvertShaderText());
    g_InvertMaterial = Material::CreateMaterial(invert, 0);

    // A texture with mips, whose bias a super-sampled capture moves.
    g_ProbeTexture = ProduceObject<Texture2D>();
    g_ProbeTexture->InitTexture(16, 16, TextureFormat::RGBA32, kTextureCreateMipmaps, 1);
    g_ProbeTexture->GetSettings().m_MipBias = kProbeMipBias;
    g_ProbeTexture->Apply(true, false);
    g_Run.probeTextureID = g_ProbeTexture->GetInstanceID();

    // A script-free projection of its own on the corner camera, kept through captures.
    for (Camera* camera : ObjectsOfClass<Camera>(ClassID(Camera)))
        if (camera->GetNormalizedViewportRect().x > 0.0f)
        {
            Matrix4x4f projection = camera->GetProjectionMatrix();
            projection.Get(0, 2) = 0.25f;
            camera->SetProjectionMatrix(projection);
        }

    PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
    g_PreviousRenderOnscreen = hooks.renderOnscreenCameras;
    hooks.renderOnscreenCameras = &RecordCameraPass;
}

void AtSceneEnd()
{
    if (g_Run.frames.empty())
    {
        g_Run.emptyHooks = EmptyPlayerLoopHooks();
        PrepareOnce();
    }
    g_Run.frames.push_back(TakeSceneState());
    RunHook(g_PreviousSceneEnd);
}

/// Builds the fixture and runs the player once per process.
void RunOnce()
{
    static bool ran = false;
    if (ran)
        return;
    ran = true;
    const std::string bundle = HostUIKitTests::TestFolder() + "/bundle";
    std::string output;
    ASSERT_TRUE(BuildDataFolderWithBuilder(VELTO_DATABUILD, VELTO_SCRIPT_CAMERA_FIXTURE, bundle + "/Data", output))
        << output;
    const std::string scenarioPath = HostUIKitTests::TestFolder() + "/script-camera.txt";
    std::ofstream(scenarioPath) << "0 activate\n30 terminate\n";
    HostScenario::Scenario scenario;
    std::string error;
    ASSERT_TRUE(HostScenario::LoadScenario(scenarioPath, scenario, error)) << error;
    HostScenario::ScenarioDriver driver(std::move(scenario));

    const std::string sandbox = HostUIKitTests::TestFolder() + "/sandbox";
    std::filesystem::remove_all(sandbox);
    g_Run.documents = sandbox + "/Documents";
    ASSERT_TRUE(PrepareInProcessShell(bundle, sandbox, error)) << error;
    AddModuleInternalCallRegistration(&RegisterTestCalls);
    {
        ConsoleCapture console;
        PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
        g_PreviousSceneEnd = hooks.sceneEndFrame;
        hooks.sceneEndFrame = &AtSceneEnd;
        RunInProcessApplication(driver);
        if (hooks.sceneEndFrame == &AtSceneEnd)
            hooks.sceneEndFrame = g_PreviousSceneEnd;
        if (hooks.renderOnscreenCameras == &RecordCameraPass)
            hooks.renderOnscreenCameras = g_PreviousRenderOnscreen;
        g_Run.console = console.text();
    }
    FinishInProcessShell();
}

class InProcessRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { RunOnce(); }
    void SetUp() override { ASSERT_FALSE(g_Run.frames.empty()) << g_Run.console; }

    /// The words after "script-camera: <key> " in the scripts' report.
    static std::vector<std::string> Reported(const std::string& key)
    {
        const std::string prefix = "script-camera: " + key + " ";
        const size_t at = g_Run.console.find(prefix);
        std::vector<std::string> words;
        if (at == std::string::npos)
            return words;
        const size_t end = g_Run.console.find('\n', at);
        std::istringstream line(g_Run.console.substr(at + prefix.size(), end - at - prefix.size()));
        for (std::string word; line >> word;)
            words.push_back(word);
        return words;
    }
};

using ShellPrimitives = InProcessRun;
using ScriptCamera = InProcessRun;
using PlayerHooks = InProcessRun;

// ---------------------------------------------------------------------------
// The scene worked out here: a unit cube at the origin turned by kCube, the
// camera at (0, 0, -5) looking along +z with a 60 degree field of view, and a
// directional light shining along kSun's +z. The Diffuse shader lights each
// vertex with half the ambient colour plus each light's N.L term, and
// doubles the result.

struct Vec3
{
    double x, y, z;
};

Vec3 Rotate(const double q[4], const Vec3& v)
{
    // v + 2w (q x v) + 2 q x (q x v), q = (x, y, z, w).
    const Vec3 u{q[0], q[1], q[2]};
    auto cross = [](const Vec3& a, const Vec3& b) {
        return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    const Vec3 t = cross(u, v);
    const Vec3 t2{2 * t.x, 2 * t.y, 2 * t.z};
    const Vec3 c = cross(u, t2);
    return {v.x + q[3] * t2.x + c.x, v.y + q[3] * t2.y + c.y, v.z + q[3] * t2.z + c.z};
}

double Dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

const double kCube[4] = {-0.2064221, 0.2935779, -0.0650846, 0.9311101};
const double kSun[4] = {0.3255582, -0.1085194, 0.0, 0.9392739};
const double kSunColor[3] = {1.0, 0.9, 0.8};
constexpr double kSunIntensity = 0.35;
constexpr double kAmbient = 0.2;
const int kBackground[3] = {26, 51, 77};

using Capture = ShellTests::CaptureImage;

Capture ReadCapture(const std::string& name)
{
    Capture image;
    EXPECT_TRUE(ShellTests::ReadCaptureImage(g_Run.documents + "/" + name, image)) << name << "\n" << g_Run.console;
    return image;
}

/// A visible face of the cube: where its centre lands and the colour it shows.
struct FaceSample
{
    uint32_t column;
    uint32_t rowFromTop;
    int color[3];
};

std::vector<FaceSample> VisibleFaces(const Capture& image)
{
    const Vec3 camera{0, 0, -5};
    const Vec3 toLight = [] {
        const Vec3 forward = Rotate(kSun, {0, 0, 1});
        return Vec3{-forward.x, -forward.y, -forward.z};
    }();
    const double tanHalf = std::tan(30.0 * 3.14159265358979323846 / 180.0);
    const double aspect = static_cast<double>(image.width) / image.height;
    const Vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    std::vector<FaceSample> faces;
    for (const Vec3& axis : axes)
    {
        const Vec3 normal = Rotate(kCube, axis);
        const Vec3 centre{normal.x * 0.5, normal.y * 0.5, normal.z * 0.5};
        const Vec3 toCamera{camera.x - centre.x, camera.y - centre.y, camera.z - centre.z};
        if (Dot(normal, toCamera) <= 0.0)
            continue;
        const double depth = centre.z - camera.z;
        const double ndcX = (centre.x - camera.x) / (depth * tanHalf * aspect);
        const double ndcY = (centre.y - camera.y) / (depth * tanHalf);
        FaceSample face;
        face.column = static_cast<uint32_t>((ndcX + 1) * 0.5 * image.width);
        face.rowFromTop = image.height - 1 - static_cast<uint32_t>((ndcY + 1) * 0.5 * image.height);
        const double ndotl = std::max(0.0, Dot(normal, toLight));
        for (int c = 0; c < 3; ++c)
        {
            const double light = std::min(1.0, ndotl * kSunIntensity * kSunColor[c]);
            face.color[c] = static_cast<int>(std::lround(255 * std::min(1.0, 2 * (kAmbient * 0.5 + light))));
        }
        faces.push_back(face);
    }
    return faces;
}

/// Pixels of the square of side 2 radius + 1 around (x, y) off the colour by more than 2.
int OffPixels(const Capture& image, uint32_t x, uint32_t y, const int color[3], int radius = 3)
{
    int off = 0;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            for (int c = 0; c < 3; ++c)
                if (std::abs(image.At(x + dx, y + dy, c) - color[c]) > 2)
                    ++off;
    return off;
}

TEST_F(ShellPrimitives, TheMeshFilterShowsTheShapesBuiltInMeshAndTheRendererTheDefaultMaterial)
{
    ASSERT_EQ(g_Run.made.size(), 2u) << g_Run.console;
    // The built-in cube has four vertices a face; the sphere 25 columns by 17 rows.
    const struct
    {
        const char* name;
        UInt32 vertices;
        int collider;
    } expected[] = {{"Cube", 24, ClassID(BoxCollider)}, {"Sphere", 25 * 17, ClassID(SphereCollider)}};
    for (size_t i = 0; i < 2; ++i)
    {
        const MadePrimitive& made = g_Run.made[i];
        SCOPED_TRACE(made.name);
        EXPECT_EQ(made.name, expected[i].name);
        EXPECT_EQ(made.classIDs,
                  (std::vector<int>{ClassID(Transform), ClassID(MeshFilter), expected[i].collider, ClassID(MeshRenderer)}));
        ASSERT_NE(made.builtinMeshID, 0) << g_Run.console;
        EXPECT_EQ(made.meshID, made.builtinMeshID);
        EXPECT_EQ(made.vertexCount, expected[i].vertices);
        EXPECT_GE(made.materialCount, 1);
        EXPECT_NE(g_Run.defaultMaterialID, 0);
        EXPECT_EQ(made.materialID, g_Run.defaultMaterialID) << "one shared default material";
    }
    // No component refused, the resources found.
    for (const char* collider : {"BoxCollider", "SphereCollider"})
        EXPECT_EQ(g_Run.console.find(std::string("'") + collider + "'"), std::string::npos) << collider << "\n"
                                                                                          << g_Run.console;
    EXPECT_EQ(g_Run.console.find("could not be loaded from the resource file"), std::string::npos) << g_Run.console;
}

TEST_F(ScriptCamera, AScriptsCubeShowsLitAndItsImageFilterInvertsTheFrame)
{
    const Capture plain = ReadCapture("plain.png");
    ASSERT_GT(plain.width, 0u);
    const std::vector<FaceSample> faces = VisibleFaces(plain);
    ASSERT_EQ(faces.size(), 3u);
    for (const FaceSample& face : faces)
    {
        SCOPED_TRACE(testing::Message() << "face at " << face.column << ", " << face.rowFromTop << ": expected "
                                        << face.color[0] << " " << face.color[1] << " " << face.color[2] << ", shows "
                                        << plain.At(face.column, face.rowFromTop, 0) << " "
                                        << plain.At(face.column, face.rowFromTop, 1) << " "
                                        << plain.At(face.column, face.rowFromTop, 2));
        EXPECT_EQ(OffPixels(plain, face.column, face.rowFromTop, face.color), 0);
    }
    EXPECT_EQ(OffPixels(plain, 8, 8, kBackground), 0) << "the camera's background colour";
    EXPECT_NE(faces[0].color[0], faces[1].color[0]) << "the faces are lit differently";

    // The filter's frame is the plain one turned inside out, pixel by pixel.
    const Capture inverted = ReadCapture("inverted.png");
    ASSERT_EQ(inverted.width, plain.width);
    ASSERT_EQ(inverted.height, plain.height);
    int mismatches = 0;
    for (size_t i = 0; i < plain.rgba.size(); ++i)
        if (i % 4 != 3 && std::abs(int(inverted.rgba[i]) - (255 - int(plain.rgba[i]))) > 1)
            ++mismatches;
    EXPECT_EQ(mismatches, 0);
}

TEST_F(ScriptCamera, ACaptureAtTwiceTheSizeAveragesToTheFrameAndPutsTexturesAndCamerasBack)
{
    const Capture single = ReadCapture("plain.png");
    const Capture twice = ReadCapture("double.png");
    ASSERT_GT(single.width, 0u);
    ASSERT_EQ(twice.width, 2 * single.width);
    ASSERT_EQ(twice.height, 2 * single.height);

    // Away from the cube's outline (where the larger picture smooths the
    // edge) each 2 x 2 box averages to the single capture's pixel.
    auto uniformAround = [&](uint32_t x, uint32_t y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                for (int c = 0; c < 3; ++c)
                    if (std::abs(single.At(x + dx, y + dy, c) - single.At(x, y, c)) > 2)
                        return false;
        return true;
    };
    size_t compared = 0;
    int offBoxes = 0;
    for (uint32_t y = 1; y + 1 < single.height; ++y)
        for (uint32_t x = 1; x + 1 < single.width; ++x)
        {
            if (!uniformAround(x, y))
                continue;
            ++compared;
            offBoxes += ShellTests::OffBoxChannels(single, twice, x, y, 2);
        }
    EXPECT_EQ(offBoxes, 0);
    EXPECT_GT(compared, size_t(single.width) * single.height * 9 / 10) << "only the outline is left out";
    for (const FaceSample& face : VisibleFaces(single))
        EXPECT_TRUE(uniformAround(face.column, face.rowFromTop)) << "the cube's faces are compared too";

    // The capture drew the cameras once more for each of its four samples,
    // with the textures' mip bias lowered by 1 + log2(2) and anisotropy at 16.
    std::map<int, std::vector<CameraPass>> byFrame;
    for (const CameraPass& pass : g_Run.passes)
        byFrame[pass.frame].push_back(pass);
    int captureFrame = -1;
    for (const auto& [frame, passes] : byFrame)
        if (passes.size() > 1)
        {
            EXPECT_EQ(captureFrame, -1) << "one super-sampled capture";
            captureFrame = frame;
        }
    ASSERT_GT(captureFrame, 0);
    ASSERT_LT(static_cast<size_t>(captureFrame), g_Run.frames.size());
    const SceneState& before = g_Run.frames[static_cast<size_t>(captureFrame - 1)];
    // The frame's own drawing and the capture's four, in whichever order
    // the present falls.
    const std::vector<CameraPass>& passes = byFrame[captureFrame];
    ASSERT_EQ(passes.size(), 5u);
    int samples = 0;
    for (const CameraPass& pass : passes)
    {
        const bool sample = pass.probeMipBias != kProbeMipBias;
        samples += sample ? 1 : 0;
        EXPECT_FLOAT_EQ(pass.probeMipBias, sample ? kProbeMipBias - 2.0f : kProbeMipBias);
        EXPECT_EQ(pass.anisoMin, sample ? 16 : before.anisoMin);
        EXPECT_EQ(pass.anisoMax, sample ? 16 : before.anisoMax);
    }
    EXPECT_EQ(samples, 4);

    // Afterwards every texture's bias, every camera's viewport and
    // projection and the anisotropy limits are as before the capture.
    EXPECT_EQ(before.mipBiases.at(g_Run.probeTextureID), kProbeMipBias);
    ASSERT_EQ(before.cameras.size(), 2u);
    int customProjections = 0;
    for (const auto& [id, camera] : before.cameras)
        customProjections += camera.implicitProjection ? 0 : 1;
    EXPECT_EQ(customProjections, 1) << "the corner camera keeps a projection of its own";
    for (size_t frame = static_cast<size_t>(captureFrame); frame < g_Run.frames.size(); ++frame)
        EXPECT_TRUE(g_Run.frames[frame] == before) << "after frame " << frame;
}

TEST_F(ScriptCamera, ShortcutsAnswerTheirComponentsAndScriptsJoinTheCamerasMessagesAndFilters)
{
    const SceneState& scene = g_Run.frames.back();
    ASSERT_EQ(scene.lights.size(), 1u);
    ASSERT_EQ(scene.meshRenderers.size(), 1u) << "the script's cube";
    // The shortcut's answer, GetComponent's, and both wrappers the same object.
    EXPECT_EQ(Reported("light"),
              (std::vector<std::string>{std::to_string(scene.lights[0]), std::to_string(scene.lights[0]), "True",
                                        "True"}))
        << g_Run.console;
    EXPECT_EQ(Reported("renderer"),
              (std::vector<std::string>{std::to_string(scene.meshRenderers[0]),
                                        std::to_string(scene.meshRenderers[0]), "True", "True", "MeshRenderer"}))
        << g_Run.console;

    // Per frame, in order: the main camera's cull with the cube's visibility
    // messages, its render, the render-object scripts after it (and after the
    // corner camera), and the image filter while it is enabled.
    const struct
    {
        const char* frame;
        const char* messages;
    } cases[] = {
        {"1", "OnPreCull,OnBecameVisible,OnWillRenderObject,OnPreRender,OnPostRender,OnRenderObject,OnRenderObject"},
        {"2", "OnPreCull,OnWillRenderObject,OnPreRender,OnPostRender,OnRenderObject,OnRenderObject"},
        {"6", "OnPreCull,OnWillRenderObject,OnPreRender,OnPostRender,OnRenderObject,OnRenderImage,OnRenderObject"},
        {"11", "OnPreCull,OnPreRender,OnPostRender,OnRenderObject,OnRenderObject"},
        {"12", "OnBecameInvisible,OnPreCull,OnPreRender,OnPostRender,OnRenderObject,OnRenderObject"},
    };
    for (const auto& c : cases)
    {
        const std::vector<std::string> reported = Reported(std::string("frame ") + c.frame);
        EXPECT_EQ(reported, (std::vector<std::string>{c.messages})) << "frame " << c.frame << "\n" << g_Run.console;
    }
    EXPECT_NE(g_Run.console.find("script-camera: done"), std::string::npos) << g_Run.console;

    // An enabled script with OnRenderImage is one of its camera's filters:
    // in the opaque list when its method carries ImageEffectOpaque, turning
    // the chain to LDR when its class carries ImageEffectTransformsToLDR;
    // disabled, it is none.
    const std::vector<std::vector<FilterRecord>> filters = {
        {{"InvertFilter", false, false}},
        {{"MarkedFilter", true, true}},
        {},
    };
    EXPECT_EQ(g_Run.filters, filters);
    EXPECT_EQ(g_Run.console.find("Exception"), std::string::npos) << g_Run.console;
}

// The loop steps of every module the player has are installed by the
// module's registration; what stays empty belongs to modules still to come,
// each named beside it.
TEST_F(PlayerHooks, TheEntriesThePlayerLeavesEmptyAreThoseOfModulesItLacks)
{
    ASSERT_TRUE(LoopHookCensusCoversBothTables()) << "an entry of the hook tables is missing from the census";
    const std::map<std::string, std::string> comingModule = {};
    std::vector<std::string> unexpected;
    for (const std::string& name : g_Run.emptyHooks)
        if (comingModule.count(name) == 0)
            unexpected.push_back(name);
    EXPECT_EQ(unexpected, std::vector<std::string>()) << "empty, and no module to come fills them";
    std::vector<std::string> filled;
    for (const auto& [name, module] : comingModule)
        if (std::find(g_Run.emptyHooks.begin(), g_Run.emptyHooks.end(), name) == g_Run.emptyHooks.end())
            filled.push_back(name + " (" + module + ")");
    EXPECT_EQ(filled, std::vector<std::string>()) << "filled now: take them out of the table";
}

} // namespace
