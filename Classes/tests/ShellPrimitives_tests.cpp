// Primitives made while the player runs in this process, with its graphics
// and built-in resources up: the mesh filter shows the built-in mesh of the
// shape, the renderer the shared default material, and the colliders (no 3D
// physics in this build) are reported and left out.

#include "Classes/tests/InProcessShell.h"
#include "Host/Scenario/ScenarioDriver.h"
#include "Host/UIKit/tests/UIKitTestSupport.h"
#include "Runtime/core/memory/tests/ConsoleCapture.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/player/components/PrimitiveObjects.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/player/resources/BuiltinResourceManager.h"
#include "Runtime/renderers/base/Renderer.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/meshrenderer/MeshFilter.h"
#include "Runtime/shaders/material/Material.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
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

std::vector<MadePrimitive> g_Made;
int g_DefaultMaterialID = 0;
void (*g_PreviousSceneEnd)() = nullptr;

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

// Once, in the first loop step: the graphics and the resources are up by then.
void MakePrimitivesOnce()
{
    if (g_Made.empty())
    {
        GameObject* cube = CreatePrimitive(kPrimitiveCube);
        GameObject* sphere = CreatePrimitive(kPrimitiveSphere);
        if (cube != nullptr && sphere != nullptr)
        {
            g_Made.push_back(Describe(*cube, "Cube.fbx"));
            g_Made.push_back(Describe(*sphere, "New-Sphere.fbx"));
        }
        if (Material* material = Material::GetDefault())
            g_DefaultMaterialID = material->GetInstanceID();
    }
    RunHook(g_PreviousSceneEnd);
}

class ShellPrimitives : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const std::string bundle = HostUIKitTests::TestFolder() + "/bundle";
        std::string output;
        ASSERT_TRUE(BuildDataFolderWithBuilder(VELTO_DATABUILD, VELTO_SCREENSHOTS_FIXTURE, bundle + "/Data", output))
            << output;
        const std::string scenarioPath = HostUIKitTests::TestFolder() + "/primitives.txt";
        std::ofstream(scenarioPath) << "0 activate\n20 terminate\n";
        HostScenario::Scenario scenario;
        std::string error;
        ASSERT_TRUE(HostScenario::LoadScenario(scenarioPath, scenario, error)) << error;
        HostScenario::ScenarioDriver driver(std::move(scenario));

        ASSERT_TRUE(PrepareInProcessShell(bundle, HostUIKitTests::TestFolder() + "/sandbox", error)) << error;
        {
            ConsoleCapture console;
            PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
            g_PreviousSceneEnd = hooks.sceneEndFrame;
            hooks.sceneEndFrame = &MakePrimitivesOnce;
            RunInProcessApplication(driver);
            if (hooks.sceneEndFrame == &MakePrimitivesOnce)
                hooks.sceneEndFrame = g_PreviousSceneEnd;
            s_Console = console.text();
        }
        FinishInProcessShell();
    }

    void SetUp() override { ASSERT_EQ(g_Made.size(), 2u) << s_Console; }

    static std::string s_Console;
};
std::string ShellPrimitives::s_Console;
} // namespace

TEST_F(ShellPrimitives, TheMeshFilterShowsTheShapesBuiltInMeshAndTheRendererTheDefaultMaterial)
{
    // The built-in cube has four vertices a face; the sphere 25 columns by 17 rows.
    const struct
    {
        const char* name;
        UInt32 vertices;
    } expected[] = {{"Cube", 24}, {"Sphere", 25 * 17}};
    for (size_t i = 0; i < 2; ++i)
    {
        const MadePrimitive& made = g_Made[i];
        SCOPED_TRACE(made.name);
        EXPECT_EQ(made.name, expected[i].name);
        EXPECT_EQ(made.classIDs, (std::vector<int>{ClassID(Transform), ClassID(MeshFilter), ClassID(MeshRenderer)}))
            << "no collider without 3D physics";
        ASSERT_NE(made.builtinMeshID, 0) << s_Console;
        EXPECT_EQ(made.meshID, made.builtinMeshID);
        EXPECT_EQ(made.vertexCount, expected[i].vertices);
        EXPECT_GE(made.materialCount, 1);
        EXPECT_NE(g_DefaultMaterialID, 0);
        EXPECT_EQ(made.materialID, g_DefaultMaterialID) << "one shared default material";
    }
    // The colliders are reported, the resources found.
    for (const char* collider : {"BoxCollider", "SphereCollider"})
        EXPECT_NE(s_Console.find(std::string("'") + collider + "'"), std::string::npos) << collider << "\n"
                                                                                        << s_Console;
    EXPECT_EQ(s_Console.find("could not be loaded from the resource file"), std::string::npos) << s_Console;
}
