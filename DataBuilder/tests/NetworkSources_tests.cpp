// A scene's network views and the network manager from their sources: each
// scene view leaves the builder with a scene ID of its own (valid ones kept,
// the others given one above the largest, the ones that held an ID
// reported), a prefab's view in an asset file keeps what it has, and the
// manager's table of instantiable prefabs names the prefab by its GUID.

#include "DataBuilder/DataBuilder.h"
#include "DataBuilder/tests/DataBuilderTestSupport.h"

#include "Runtime/network/manager/NetworkManager.h"
#include "Runtime/network/views/NetworkView.h"
#include "Runtime/objects/model/GameObject.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace
{
using NetworkSources = DataBuilderTest;

// One scene view: the ID its source gives, the ID it must have after the build, and the old ID if
// the builder has to report replacing it. A view that had no ID gets one without a report.
struct ViewCase
{
    const char* name;
    nlohmann::json viewID;  // null: the source gives none
    NetworkViewID built;
    /// The old ID as the report names it; null when nothing is reported.
    const char* reported;
};

// Makes a game object with id base, its Transform with base + 1 and its NetworkView with base + 2,
// linked both ways. The view observes the Transform. Callers must leave three free ids from base
// on.
nlohmann::json ViewObjects(int base, const char* name, const nlohmann::json& viewID)
{
    nlohmann::json view = {{"m_GameObject", {{"id", base}}}, {"m_Enabled", true}, {"m_StateSynchronization", 1},
                           {"m_Observed", {{"id", base + 1}}}};
    // A null ID leaves the field out altogether, which is how a source gives none.
    if (!viewID.is_null())
        view["m_ViewID"] = viewID;
    // nlohmann::json reads a braced list as an object when every element is a pair starting with a
    // string, and as an array otherwise. Keep the brace depth when editing these literals, since
    // one level more or less changes the kind of value.
    return nlohmann::json::array(
        {{{"id", base}, {"class", "GameObject"},
          {"fields", {{"m_Name", name}, {"m_IsActive", true},
                      {"m_Component", {{{"first", 4}, {"second", {{"id", base + 1}}}},
                                       {{"first", 148}, {"second", {{"id", base + 2}}}}}}}}},
         {{"id", base + 1}, {"class", "Transform"}, {"fields", {{"m_GameObject", {{"id", base}}}}}},
         {{"id", base + 2}, {"class", "NetworkView"}, {"fields", view}}});
}

// The field m_Type separates the two kinds of ID: 1 is a scene ID, while the "allocated" case
// below uses 0.
nlohmann::json SceneID(int id)
{
    return {{"m_ID", id}, {"m_Type", 1}};
}

TEST_F(NetworkSources, SceneViewsGetIDsOfTheirOwnAndThePrefabTableNamesItsPrefab)
{
    // The valid IDs are the first 5 and the 2, so the largest is 5 and new ones start at 6, given
    // out in the order of the views: unassigned 6, second five 7, allocated 8, scene zero 9. The 2
    // comes last and is still kept. Adding or moving a case shifts the expected numbers after it.
    const std::vector<ViewCase> cases = {
        {"unassigned", nullptr, NetworkViewID::SceneID(6), nullptr},
        {"first five", SceneID(5), NetworkViewID::SceneID(5), nullptr},
        {"second five", SceneID(5), NetworkViewID::SceneID(7), "SceneID: 5 Level Prefix: 0"},
        {"allocated", {{"m_ID", 3}, {"m_Type", 0}}, NetworkViewID::SceneID(8), "AllocatedID: 3"},
        {"scene zero", SceneID(0), NetworkViewID::SceneID(9), "SceneID: 0 Level Prefix: 0"},
        {"two", SceneID(2), NetworkViewID::SceneID(2), nullptr},
    };
    // The first five managers have to be in mainData for the build to succeed; the NetworkManager
    // is the one under test. Its table pairs a GUID of four words with object 1 of the other file.
    nlohmann::json scene = nlohmann::json::array({
        {{"id", 1}, {"class", "PlayerSettings"}},
        {{"id", 2}, {"class", "InputManager"}},
        {{"id", 3}, {"class", "GraphicsSettings"}},
        {{"id", 4}, {"class", "BuildSettings"}, {"fields", {{"levels", {"Assets/Scenes/Views.scene"}}}}},
        {{"id", 5}, {"class", "QualitySettings"}},
        {{"id", 6}, {"class", "NetworkManager"},
         {"fields", {{"m_DebugLevel", 1}, {"m_Sendrate", 25},
                     {"m_AssetToPrefab",
                      {{{"first", {{"data[0]", 1}, {"data[1]", 2}, {"data[2]", 3}, {"data[3]", 4000000000u}}},
                        {"second", {{"file", "sharedassets0.assets"}, {"id", 1}}}}}}}}},
    });
    // Case i takes the ids from 100 + 10 * i, clear of the managers' 1 to 6: case 2 has game
    // object 120, Transform 121 and view 122.
    for (size_t i = 0; i < cases.size(); ++i)
        for (const nlohmann::json& object : ViewObjects(100 + 10 * static_cast<int>(i), cases[i].name, cases[i].viewID))
            scene.push_back(object);
    // Base 1 makes the game object id 1, the one the manager's table names. The view's ID of 5 is
    // also that of a scene view, so the build must not count the two as a clash.
    const nlohmann::json prefab = {{"file", "sharedassets0.assets"}, {"objects", ViewObjects(1, "Prefab", SceneID(5))}};

    const std::string sources = PathOf("network-sources");
    WriteText(sources + "/mainData.json", nlohmann::json({{"objects", scene}}).dump(1));
    WriteText(sources + "/sharedassets0.json", prefab.dump(1));
    const std::string data = PathOf("network-data");
    {
        BuildLogCapture log;
        ASSERT_TRUE(DataBuilder::BuildDataFolder(sources, data)) << log.Dump();
        EXPECT_TRUE(log.Errors().empty()) << log.Dump();
        // Exactly three over the whole build: neither the unassigned view nor the prefab's may add
        // a report.
        EXPECT_EQ(log.Count("Fixing invalid scene view ID"), 3) << log.Dump();
        for (size_t i = 0; i < cases.size(); ++i)
        {
            if (cases[i].reported == nullptr)
                continue;
            // The view is the third object of its group, hence 102 + 10 * i. The message has to
            // give both the old ID and the new one, and come once.
            EXPECT_EQ(log.Count("object " + std::to_string(102 + 10 * i) + " (NetworkView): Fixing invalid scene "
                                "view ID " + cases[i].reported + ": it is now " + cases[i].built.ToString()),
                      1)
                << cases[i].name << "\n" << log.Dump();
        }
    }
    OpenDataFolder(data);
    BuildLogCapture log;
    const std::vector<int> ids = LoadFile("mainData");
    EXPECT_TRUE(log.Errors().empty()) << log.Dump();
    std::vector<NetworkView*> views;
    // An instance ID without an object gives a null pointer, which the cast passes on, so it is
    // skipped like an object of another class. The views are gathered in the order of ids, and the
    // comparison by index below needs that to be the order of the cases.
    for (int id : ids)
        if (auto* view = dynamic_cast<NetworkView*>(Object::FindObjectByInstanceID(id)))
            views.push_back(view);
    // The sizes must agree before views is indexed by case.
    ASSERT_EQ(views.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(views[i]->GetViewID().ToString(), cases[i].built.ToString()) << cases[i].name;

    auto* manager = LoadedOf<NetworkManager>(ids);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetDebugLevel(), 1);
    PrefabGUID guid;
    guid.data[0] = 1;
    guid.data[1] = 2;
    guid.data[2] = 3;
    // This word is above 2147483647, the largest signed 32-bit value, so the lookup also covers a
    // word with its top bit set.
    guid.data[3] = 4000000000u;
    // The test loads only mainData by name, so finding the prefab also depends on the reference
    // into sharedassets0.assets being resolved.
    GameObject* listed = manager->FindInstantiablePrefab(guid);
    ASSERT_NE(listed, nullptr);
    EXPECT_STREQ(listed->GetName(), "Prefab");
    auto* prefabView = listed->QueryComponent<NetworkView>();
    ASSERT_NE(prefabView, nullptr);
    EXPECT_EQ(prefabView->GetViewID(), NetworkViewID::SceneID(5)) << "an asset's view is no scene's";
}
} // namespace
