// The demo scene written back with broken hierarchy links, as a damaged or
// hand-made file would hold them (the builder refuses to write such a
// scene), then played: the player reports each broken link once, with its
// file, object and field, runs the scene's scripts and shuts down cleanly.

#include "Classes/tests/ProcessRun.h"
#include "DataBuilder/DataBuilder.h"
#include "DataBuilder/tests/DataBuilderTestSupport.h"

#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/PersistentManager.h"

#include <filesystem>
#include <map>

namespace
{
namespace fs = std::filesystem;

class InconsistentSceneTest : public DataBuilderTest
{
protected:
    /// The demo's sources built into folder, with the build's assemblies.
    void BuildRepoSources(const std::string& folder)
    {
        std::error_code error;
        fs::create_directories(folder, error);
        fs::copy(VELTO_MANAGED_DIR, JoinPath(folder, "Managed"), fs::copy_options::recursive, error);
        BuildLogCapture log;
        ASSERT_TRUE(DataBuilder::BuildDataFolder(VELTO_DEMO_SOURCE_DIR, folder)) << log.Dump();
    }
};

TEST_F(InconsistentSceneTest, BrokenLinksAreReportedOnceAndTheSceneRunsAndShutsDownCleanly)
{
    const std::string built = PathOf("built/Data");
    const std::string broken = PathOf("broken/Data");
    BuildRepoSources(built);
    std::error_code error;
    fs::create_directories(broken, error);
    fs::copy(built, broken, fs::copy_options::recursive, error);
    ASSERT_FALSE(error) << error.message();

    OpenDataFolder(built);
    std::vector<int> pathIDs;
    const std::vector<int> ids = LoadFile("mainData", &pathIDs);
    std::map<int, Object*> byPathID;
    std::vector<PersistentManager::WriteObject> objects;
    for (size_t i = 0; i < ids.size(); ++i)
    {
        Object* object = Object::FindObjectByInstanceID(ids[i]);
        ASSERT_NE(object, nullptr);
        byPathID[pathIDs[i]] = object;
        objects.push_back(PersistentManager::WriteObject{object, pathIDs[i]});
    }
    auto transform = [&](int pathID) { return static_cast<Transform*>(byPathID.at(pathID)); };
    // World (101) lists Mountain (103) twice; Mountain forgets the Flag
    // (105); the camera (107) is its own parent; the mover (108) names its
    // first script behaviour (110) as its Transform.
    transform(101)->GetChildrenInternal().push_back(LazyPtr<Transform>(transform(103)));
    transform(103)->GetChildrenInternal().clear();
    transform(107)->SetParentInternal(transform(107));
    static_cast<GameObject*>(byPathID.at(108))->GetComponentContainerInternal()[0].component =
        static_cast<Component*>(byPathID.at(110));

    PersistentManager& manager = *GetPersistentManager();
    manager.SetPathRemap("mainData", JoinPath(broken, "mainData"));
    ASSERT_TRUE(manager.WriteFile("mainData", objects));
    manager.SetPathRemap("mainData", std::string());

    const ShellTests::RunResult run = ShellTests::RunProgram(
        {VELTO_PLAYER, "-headless", "-frames", "90", "-datafolder", broken},
        {"VELTO_SANDBOX_ROOT=" + PathOf("sandbox")});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    for (const char* report :
         {"mainData: object 101 (Transform): m_Children[1]: object 103 is listed again; the link is dropped",
          "mainData: object 105 (Transform): m_Father: object 103 does not list it among its children; the link is "
          "dropped",
          "mainData: object 107 (Transform): m_Father: names this Transform itself (a hierarchy cycle); the link is "
          "dropped",
          "mainData: object 108 (GameObject): m_Component[0]: class ID 4 (Transform) names object 110, a "
          "MonoBehaviour (114); the entry is dropped",
          "mainData: object 109 (Transform): m_GameObject: object 108 does not list it and has no Transform; it is "
          "listed as its Transform"})
    {
        const size_t first = run.output.find(report);
        EXPECT_NE(first, std::string::npos) << report << "\n" << run.output;
        EXPECT_EQ(run.output.find(report, first + 1), std::string::npos) << "reported twice: " << report;
    }
    // The scene's scripts ran on the repaired hierarchy, and nothing was freed twice.
    EXPECT_NE(run.output.find("Demo: run 1"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("player: 90 loop steps"), std::string::npos) << run.output;
    for (const char* fault :
         {"Freeing a pointer", "Stack overflow", "NullReferenceException", "ERROR: AddressSanitizer"})
        EXPECT_EQ(run.output.find(fault), std::string::npos) << fault << "\n" << run.output;
}

} // namespace
