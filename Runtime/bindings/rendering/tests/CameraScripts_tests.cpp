// The camera script API over camera components: settings stored as given,
// viewports in pixels of the target, the camera lists, cull distances,
// matrices, and the conversions through the script API against Python's
// (the camera tests' reference, which builds its own matrices).
#include "Classes/tests/ProcessRun.h"
#include "Runtime/Mono/runtime/CommonScriptingClasses.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/bindings/core/ScriptingValueArrays.h"
#include "Runtime/bindings/rendering/tests/RenderingScriptsTest.h"
#include "Runtime/camera/component/Camera.h"
#include "Runtime/core/math/QuaternionOperations.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/TagManager.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/player/components/DestroyObjectImmediately.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/skinned/SkinnedMeshRenderer.h"
#include "Runtime/textures/render/RenderTexture.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Adds camera helpers to the shared fixture. The tests mostly run one method of the CameraProbes
// script and compare its printed answer, or, for the conversions, its numbers with Python's.
class CameraScripts : public RenderingScriptsTest
{
protected:
    // The camera belongs to its game object, so the returned pointer is good only as long as that
    // object lives.
    Camera* MakeCamera(const char* name, float depth = 0.0f)
    {
        GameObject* gameObject = MakeObject(name, nullptr, {"Camera"});
        Camera* camera = gameObject->QueryComponent<Camera>();
        camera->SetDepth(depth);
        return camera;
    }

    // The points are copied as one block, which relies on Vector3f and the managed Vector3 both
    // being three packed floats.
    static MonoArray* Points(const std::vector<Vector3f>& points)
    {
        return CreateScriptingValueArray(GetCommonScriptingClassesOrNull()->vector3, points.data(), points.size(),
                                         sizeof(Vector3f));
    }

    // The number picks the conversion in the script: below, 0 is world to screen, 1 screen to
    // world, 2 viewport to world and 4 screen to ray. Answers come back as one flat list, 3 floats
    // for a point and 6 for a ray.
    std::vector<float> Convert(Camera* camera, int conversion, const std::vector<Vector3f>& points)
    {
        MonoArray* array = Points(points);
        // Following Mono's invoke convention, the int goes in by address while the wrapper and the
        // array are passed as the object pointers they are.
        MonoArray* result =
            reinterpret_cast<MonoArray*>(Call("CameraProbes", "Convert", {Wrapper(camera), &conversion, array}));
        std::vector<float> values(GetScriptingArraySize(result));
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = GetScriptingArrayElement<float>(result, i);
        return values;
    }
};

nlohmann::json AsJson(const Vector3f& v)
{
    // Three bare numbers in braces become a JSON array, which is the form the references read.
    return {v.x, v.y, v.z};
}

/// What a Python reference answers for the input on its standard input.
nlohmann::json RunPython(const std::string& script, const std::string& arguments, const nlohmann::json& input)
{
    const std::string path = ::testing::TempDir() + ShellTests::ProcessOwnName("camera_script_reference.json");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the command below opens the file.
    std::ofstream(path) << input.dump();
    // The script and input paths are quoted here but the arguments are not, so a caller passing a
    // path has to quote it.
    const ShellTests::RunResult result = ShellTests::RunCommand(ShellTests::Quoted(VELTO_PYTHON) + " " +
                                                                ShellTests::Quoted(script) + " " + arguments + " < " +
                                                                ShellTests::Quoted(path));
    std::remove(path.c_str());
    // An ASSERT can't be used in a function that returns a value, so a failing script is recorded
    // here with its output, and the parse below then runs on whatever was printed.
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return nlohmann::json::parse(result.output);
}

/// Relative past 1, absolute below.
void ExpectNear(const float* actual, const nlohmann::json& expected, int count, const std::string& what)
{
    // Null stands for no result in the reference's answer. The ASSERT leaves only this helper; the
    // calling test goes on with its next comparison.
    ASSERT_TRUE(expected.is_array()) << what << ": Python found no result";
    for (int k = 0; k < count; ++k)
    {
        // An expected 250 allows an error of 0.025, an expected 0.2 allows 0.0001. The floor of 1
        // keeps values near zero from demanding an exact match.
        const double e = expected[static_cast<size_t>(k)].get<double>();
        EXPECT_NEAR(actual[k], e, 1e-4 * std::max(1.0, std::fabs(e))) << what << " component " << k;
    }
}

TEST_F(CameraScripts, SettingsAreStoredUnclampedAndHdrAnswersWhatIsInUse)
{
    // The answer comes as one line of words, so a single comparison covers the settings in order.
    // The negative numbers in it came through as they were given.
    EXPECT_EQ(CallText("CameraProbes", "Settings", {Wrapper(MakeCamera("settings"))}),
              "-10 0 -3 True 2.5 4 -2 Depth 0.3 VertexLit 0.3 False False");
}

TEST_F(CameraScripts, OldMemberNamesReachTheSameValues)
{
    Camera* camera = MakeCamera("aliased");
    camera->GetGameObjectPtr()->SetTag(kMainCameraTag);
    // The test owns this mesh and frees it at the end; the camera and the skinned renderer hang on
    // game objects instead.
    Mesh* mesh = ProduceObject<Mesh>();
    mesh->Reset();
    mesh->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    const Vector3f vertices[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->SetVertices(vertices, 3);
    GameObject* body = MakeObject("skinned", nullptr, {"SkinnedMeshRenderer"});
    EXPECT_EQ(CallText("CameraProbes", "Aliases",
                       {Wrapper(camera), Wrapper(mesh), Wrapper(body->QueryComponent<SkinnedMeshRenderer>())}),
              "33 0.5 70 True 33 True True | 3 0.5 3 | True");
    DestroyObjectAndFree(mesh);
}

TEST_F(CameraScripts, ViewportsAreInPixelsOfTheTargetAndClippedToIt)
{
    Camera* camera = MakeCamera("viewport");
    // The screen is 1024 x 768. Half its width is 512 pixels, and 512 / 768 is the 0.6667 that
    // follows; 1.3333 is 1024 / 768, the shape of the full screen.
    EXPECT_EQ(CallText("CameraProbes", "Viewport", {Wrapper(camera)}), "512 768 0.6667 256 768 2 1.3333 0.6667 0.25 0.5");
}

TEST_F(CameraScripts, ListsPutScreenCamerasByDepthBeforeTextureCameras)
{
    // Made in the wrong order on purpose of the check: depth 5 comes before depth -1, so a list in
    // order of creation would not pass.
    Camera* late = MakeCamera("late", 5);
    Camera* early = MakeCamera("early", -1);
    // The lowest depth of the four, yet expected last: drawing to a texture outweighs depth in the
    // order.
    Camera* textured = MakeCamera("textured", -10);
    RenderTexture* target = ProduceObject<RenderTexture>();
    target->Reset();
    target->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    textured->SetTargetTexture(target);
    // Depth 0 would put this camera between early and late, so its absence from the list and the
    // count of 3 show that disabled cameras are left out.
    Camera* disabled = MakeCamera("disabled", 0);
    disabled->SetEnabled(false);
    // Two cameras carry the main tag, one of them disabled. The answer ends with late, the enabled
    // one.
    late->GetGameObjectPtr()->SetTag(kMainCameraTag);
    disabled->GetGameObjectPtr()->SetTag(kMainCameraTag);
    (void)early;
    EXPECT_EQ(CallText("CameraProbes", "Lists", {nullptr}),
              "3 early,late,textured 3 True ArgumentException 'Passed in array to fill with cameras is to small to hold "
              "the number of cameras. Use Camera.allCamerasCount to get the needed size.' "
              "NullReferenceException '(null)' late");
    // The camera lets go of the texture before it is freed, so it isn't left with a target that no
    // longer exists.
    textured->SetTargetTexture(nullptr);
    DestroyObjectAndFree(target);
}

TEST_F(CameraScripts, CullDistancesTakeExactly32FloatsCheckedBeforeTheReceiver)
{
    // The wrapper is taken first, then the game object is destroyed and its camera with it, which
    // leaves a receiver without an object.
    GameObject* doomed = MakeObject("doomed", nullptr, {"Camera"});
    MonoObject* destroyed = Wrapper(doomed->QueryComponent<Camera>());
    ::DestroyObjectImmediately(doomed, true);
    // The blank that opens the array message is part of the expected text, so keep it when
    // editing.
    EXPECT_EQ(CallText("CameraProbes", "CullDistances", {Wrapper(MakeCamera("cull")), destroyed}),
              "32 40 True VeltoException ' Array needs to contain exactly 32 floats for layerCullDistances.' "
              "VeltoException ' Array needs to contain exactly 32 floats for layerCullDistances.' "
              "NullReferenceException '(null)' NullReferenceException ''");
}

TEST_F(CameraScripts, MatricesTheirResetsAndTheObliqueNearPlane)
{
    Camera* camera = MakeCamera("matrices");
    camera->SetFieldOfView(60);
    camera->SetNear(1);
    camera->SetFar(100);
    // Oblique row 2 for plane (0, 0, -1, 2): q = inverse(P) (0, 0, 1, 1), s = 2 / (plane . q).
    const Matrix4x4f& p = camera->GetProjectionMatrix();
    // The elimination can fail on a singular matrix, and the expected row would then mean nothing,
    // so the test stops here in that case.
    Matrix4x4f inverse;
    ASSERT_TRUE(InvertMatrix4x4ByElimination(p, inverse));
    double q[4];
    // Multiplying by (0, 0, 1, 1) is just adding columns 2 and 3 of the inverse.
    for (int r = 0; r < 4; ++r)
        q[r] = double(inverse.Get(r, 2)) + double(inverse.Get(r, 3));
    // The plane's x and y are 0, so the dot product keeps two terms. With near 1, far 100 and the
    // usual projection looking down -z, q is (0, 0, -1, 0.01), so s is 2 / 1.02, about 1.9608.
    const double s = 2.0 / (-q[2] + 2.0 * q[3]);
    // The new row is s times the plane, less row 3 of the projection. With the numbers above that
    // is about (0, 0, -0.9608, 3.9216). It is worked out before the script runs, because p is a
    // reference and the script goes on to change the camera's matrices.
    const double expected[4] = {0.0 - p.Get(3, 0), 0.0 - p.Get(3, 1), -s - p.Get(3, 2), 2.0 * s - p.Get(3, 3)};
    std::istringstream words(CallText("CameraProbes", "Matrices", {Wrapper(camera)}));
    std::string set00, set23, reset, unchanged, sameRay;
    double row[4];
    // The words are read in the order the script prints them; a word added there shifts every one
    // after it.
    words >> set00 >> set23 >> reset >> row[0] >> row[1] >> row[2] >> row[3] >> unchanged >> sameRay;
    // Ortho(-1, 1, -1, 1, 0.5, 10): m00 1, m23 -(10 + 0.5) / (10 - 0.5).
    EXPECT_EQ(set00 + " " + set23 + " " + reset, "1 -1.1053 True");
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(row[k], expected[k], 1e-3 * std::max(1.0, std::fabs(expected[k]))) << "oblique m2" << k;
    EXPECT_EQ(unchanged + " " + sameRay, "True True") << "the projection stays; z does not move a ray";
}

TEST_F(CameraScripts, SetupCurrentOfNullLeavesNoCurrentCameraAndNullArgumentsAreReported)
{
    EXPECT_EQ(CallText("CameraProbes", "Current"), "True");
    // The null arguments show up in the log and not as exceptions: this one script call must leave
    // one message about the camera and two about the cubemap.
    EXPECT_EQ(CallText("CameraProbes", "NullArguments", {Wrapper(MakeCamera("args"))}), "False False");
    EXPECT_EQ(m_Log.Count("Camera to copy from must not be null"), 1) << m_Log.Printed();
    EXPECT_EQ(m_Log.Count("Cubemap must not be null"), 2);
}

TEST_F(CameraScripts, ConversionsThroughTheScriptAPIEqualPythonsForBothCameras)
{
    // What differs between the two runs. The lens and viewport settings further down are the same
    // for both.
    struct CameraCase
    {
        const char* name;
        bool orthographic;
        Vector3f position;
        Quaternionf rotation;
    };
    const CameraCase cases[] = {
        {"orthographic", true, Vector3f(3, 2, -5), AxisHalfAngleToQuaternion(Vector3f(0.3f, 1, 0.2f), 0.4f)},
        {"perspective", false, Vector3f(-1, 4, -12), AxisHalfAngleToQuaternion(Vector3f(1, 0.2f, 0), -0.15f)},
    };
    // 50 points of each kind, spread over the view.
    std::vector<Vector3f> world, screen, viewport;
    // The points follow fixed formulas in i, not random numbers, so a failing index names the same
    // point on every run.
    for (int i = 0; i < 50; ++i)
    {
        const float t = static_cast<float>(i);
        // World x stays within 6 of zero, y within 4, and z runs from 3 to under 43, ahead of
        // cameras that stand at z -5 and -12.
        world.push_back(Vector3f(std::sin(t) * 6.0f, std::cos(1.3f * t) * 4.0f, 3.0f + std::fmod(t * 7.0f, 40.0f)));
        // fmod wraps the points into the viewport: x from 128 to under 896, y from 48 to under
        // 720, with depths from 1 to under 31.
        screen.push_back(Vector3f(128.0f + std::fmod(t * 53.0f, 768.0f), 48.0f + std::fmod(t * 37.0f, 672.0f),
                                  1.0f + std::fmod(t * 3.0f, 30.0f)));
        // Fractions from 0 to under 1 of the viewport, with depths from 2 to under 11.
        viewport.push_back(Vector3f(std::fmod(t * 0.13f, 1.0f), std::fmod(t * 0.29f, 1.0f), 2.0f + std::fmod(t, 9.0f)));
    }
    for (const CameraCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Camera* camera = MakeCamera(c.name);
        camera->GetGameObjectPtr()->GetTransformPtr()->SetPosition(c.position);
        camera->GetGameObjectPtr()->GetTransformPtr()->SetRotation(c.rotation);
        camera->SetOrthographic(c.orthographic);
        // Size and field of view are both set in either case; the orthographic switch decides
        // which of them shapes the projection.
        camera->SetOrthographicSize(4.5f);
        camera->SetFieldOfView(50);
        camera->SetNear(0.5f);
        camera->SetFar(80);
        // Whole pixels: 128, 48, 768 x 672 of the 1024 x 768 screen.
        camera->SetNormalizedViewportRect(Rectf(0.125f, 0.0625f, 0.75f, 0.875f));

        // Python gets the settings, not the camera's matrices, so an error in those can't cancel
        // out. The rotation is sent as the finished quaternion, which keeps the axis and angle
        // conversion out of the comparison.
        nlohmann::json input = {{"position", AsJson(c.position)},
                                {"rotation", {c.rotation.x, c.rotation.y, c.rotation.z, c.rotation.w}},
                                {"orthographic", c.orthographic},
                                {"fov", 50},
                                {"size", 4.5},
                                {"aspect", camera->GetAspect()},
                                {"near", 0.5},
                                {"far", 80},
                                {"viewport", {128, 48, 768, 672}},
                                {"world", nlohmann::json::array()},
                                {"screen", nlohmann::json::array()}};
        // The screen list ends up with 100 points: the 50 screen points first, then the 50
        // viewport points turned into pixels. A viewport point (0.5, 0.5) becomes 128 + 384 = 512
        // and 48 + 336 = 384.
        for (const Vector3f& p : world)
            input["world"].push_back(AsJson(p));
        for (const Vector3f& s : screen)
            input["screen"].push_back(AsJson(s));
        // A viewport point is the screen point at the same fraction of the viewport.
        for (const Vector3f& v : viewport)
            input["screen"].push_back({128.0 + double(v.x) * 768.0, 48.0 + double(v.y) * 672.0, double(v.z)});
        const nlohmann::json expected = RunPython(VELTO_CAMERA_REFERENCE, "", input);
        // The aspect sent to Python is the camera's own answer, so a wrong one would go unseen in
        // the comparisons below; it is checked here against the viewport's 768 by 672.
        EXPECT_NEAR(camera->GetAspect(), 768.0f / 672.0f, 1e-6f);

        const std::vector<float> toScreen = Convert(camera, 0, world);
        const std::vector<float> toWorld = Convert(camera, 1, screen);
        const std::vector<float> fromViewport = Convert(camera, 2, viewport);
        const std::vector<float> rays = Convert(camera, 4, screen);
        // Point i starts at float 3 * i in the flat answers.
        for (size_t i = 0; i < 50; ++i)
        {
            const std::string n = std::to_string(i);
            ExpectNear(&toScreen[3 * i], expected["worldToScreen"][i], 3, "WorldToScreenPoint " + n);
            ExpectNear(&toWorld[3 * i], expected["screenToWorld"][i], 3, "ScreenToWorldPoint " + n);
            // The viewport points were appended after the screen points, so point i answers to
            // entry 50 + i of the same list.
            ExpectNear(&fromViewport[3 * i], expected["screenToWorld"][50 + i], 3, "ViewportToWorldPoint " + n);
            // A ray takes six floats, its origin and its direction, hence the stride of 6.
            ExpectNear(&rays[6 * i], expected["rays"][i], 6, "ScreenPointToRay " + n);
        }

        // Frustum planes and the plane-box test over boxes in, across and out of the view.
        std::vector<float> boxes;
        // A copy, so the frustum reference sees the same camera with the boxes added.
        nlohmann::json frustumInput = input;
        frustumInput["boxes"] = nlohmann::json::array();
        for (int i = 0; i < 50; ++i)
        {
            const float t = static_cast<float>(i);
            // Three floats of position, then three positive sizes. The position's z runs from -10
            // to 85 and x swings 8 to either side, which scatters boxes both in and out of view.
            const float box[6] = {std::sin(0.7f * t) * 8.0f, std::cos(0.9f * t) * 6.0f, -10.0f + std::fmod(t * 5.0f, 100.0f),
                                  0.2f + std::fmod(t * 0.37f, 3.0f), 0.5f, 0.3f + std::fmod(t * 0.11f, 1.0f)};
            boxes.insert(boxes.end(), box, box + 6);
            frustumInput["boxes"].push_back(std::vector<double>(box, box + 6));
        }
        // The frustum reference takes the path of the camera reference as its argument, and
        // RunPython does not quote arguments, so it is quoted here.
        const nlohmann::json frustum = RunPython(VELTO_FRUSTUM_REFERENCE, ShellTests::Quoted(VELTO_CAMERA_REFERENCE),
                                                 frustumInput);
        // The boxes cross as one flat array of 300 floats, six to a box.
        MonoArray* boxArray = CreateScriptingValueArray(GetCommonScriptingClassesOrNull()->single, boxes.data(),
                                                        boxes.size(), sizeof(float));
        MonoArray* answer = reinterpret_cast<MonoArray*>(Call("CameraProbes", "Frustum", {Wrapper(camera), boxArray}));
        std::vector<float> values(GetScriptingArraySize(answer));
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = GetScriptingArrayElement<float>(answer, i);
        // Six planes of four floats make 24, then one float per box. An ASSERT, because the
        // indexing below would run past a shorter answer.
        ASSERT_EQ(values.size(), 24u + 50u);
        for (size_t p = 0; p < 6; ++p)
            ExpectNear(&values[4 * p], frustum["planes"][p], 4, "plane " + std::to_string(p));
        int visible = 0;
        for (size_t b = 0; b < 50; ++b)
        {
            // The script answers a box with a float, zero for out of view, so it is turned into a
            // bool before it is compared.
            EXPECT_EQ(values[24 + b] != 0.0f, frustum["boxes"][b].get<bool>()) << "box " << b;
            visible += frustum["boxes"][b].get<bool>();
        }
        // Both answers occur among the boxes.
        EXPECT_GT(visible, 2);
        EXPECT_LT(visible, 48);
    }
}

TEST_F(CameraScripts, FrustumPlanesOfTheIdentityAndThePlaneBoxEdges)
{
    // Each group is a plane's normal and distance. With the identity matrix (1 0 0 1) reads x + 1
    // >= 0 and (-1 0 0 1) reads 1 - x >= 0, so the six together bound the cube from -1 to 1 on
    // each axis.
    EXPECT_EQ(CallText("CameraProbes", "GeometryEdges"),
              "(1 0 0 1)(-1 0 0 1)(0 1 0 1)(0 -1 0 1)(0 0 1 1)(0 0 -1 1) False True True True "
              "ArgumentException 'Planes array must be of length 6.'");
}

} // namespace
