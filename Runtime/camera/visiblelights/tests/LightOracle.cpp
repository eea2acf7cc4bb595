#include "Runtime/camera/visiblelights/tests/LightOracle.h"

#include "Classes/tests/ProcessRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

namespace lighttest
{
nlohmann::json RunLightReference(const nlohmann::json& cases)
{
    // One file per process and call: the test runner starts cases side by side.
    static int calls = 0;
    const std::string path = ::testing::TempDir() + "light_reference_input_" + std::to_string(getpid()) + "_" +
                             std::to_string(++calls) + ".json";
    std::ofstream(path) << nlohmann::json({{"cases", cases}}).dump();
    const ShellTests::RunResult result = ShellTests::RunCommand(
        ShellTests::Quoted(VELTO_PYTHON) + " " + ShellTests::Quoted(VELTO_LIGHT_REFERENCE) + " < " +
        ShellTests::Quoted(path));
    std::remove(path.c_str());
    EXPECT_EQ(result.exitCode, 0) << result.output;
    if (result.exitCode != 0)
        return nlohmann::json::array();
    return nlohmann::json::parse(result.output)["results"];
}

Matrix4x4f CameraWorldToClip(const Vector3f& position, float fov, float aspect, float nearClip, float farClip)
{
    Matrix4x4f projection;
    projection.SetPerspective(fov, aspect, nearClip, farClip);
    // View space looks down -z: flip z after moving the camera to the origin.
    Matrix4x4f view;
    view.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    Matrix4x4f translate;
    translate.SetTranslate(-position);
    return projection * view * translate;
}
} // namespace lighttest
