/*
 * Builds Data folders from JSON sources and checks them by loading them the way the player does. A
 * successful test writes or picks its sources, calls BuildDataFolder under a BuildLogCapture, then
 * opens the folder and inspects the loaded objects, their references or the bytes written back. A
 * failing test expects false, a report naming the place of the fault, and an output folder left
 * absent or as it was, with no staging folder beside it. The capture used for a build ends before
 * another begins, since captures share their state.
 */
#include "DataBuilder/DataBuilder.h"
#include "DataBuilder/tests/DataBuilderTestSupport.h"

#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/GlobalManagerLoading.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/TagManager.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/PersistentManager.h"
#include "Runtime/objects/streaming/PreloadData.h"
#include "Runtime/player/managers/BuildSettings.h"
#include "Runtime/player/managers/InputManager.h"
#include "Runtime/player/managers/PlayerSettings.h"
#include "Runtime/player/managers/QualitySettings.h"
#include "Runtime/player/managers/TimeManager.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <set>

using nlohmann::json;

namespace
{
const char kAssets[] = VELTO_DEMO_SOURCE_DIR;

/// A staging folder of a build ("<output>.partial-...") left beside the output folder.
bool StagingFolderLeftBeside(const std::string& output)
{
    const std::filesystem::path path(output);
    std::error_code error;
    // The error overload turns a missing parent folder into an empty loop, and so into false,
    // instead of an exception. rfind from position 0 is a prefix test: for the output "Data" it
    // accepts "Data.partial-x1" and passes over "Data.partial".
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path(), error))
        if (entry.path().filename().string().rfind(path.filename().string() + ".partial-", 0) == 0)
            return true;
    return false;
}

// Returns the first object of exactly this class, in the order of ids, or null. LoadedOf from the
// test support also accepts derived classes; here an object of a derived class does not count.
template <class T>
T* FindLoaded(const std::vector<int>& ids)
{
    for (int id : ids)
    {
        Object* object = Object::FindObjectByInstanceID(id);
        if (object != nullptr && object->GetClassID() == T::GetClassIDStatic())
            return static_cast<T*>(object);
    }
    return nullptr;
}

// Of two objects with one name the later replaces the earlier, so a map as large as the number of
// game objects also shows that their names are distinct.
std::map<std::string, GameObject*> GameObjectsByName(const std::vector<int>& ids)
{
    std::map<std::string, GameObject*> found;
    for (int id : ids)
    {
        Object* object = Object::FindObjectByInstanceID(id);
        if (object != nullptr && object->GetClassID() == ClassID(GameObject))
            found[object->GetName()] = static_cast<GameObject*>(object);
    }
    return found;
}

// Searches all components instead of taking index 0, so it does not depend on the order that the
// repo test checks separately. Null when there is none.
Transform* TransformOf(GameObject& gameObject)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component* component = gameObject.GetComponentPtrAtIndex(i);
        if (component != nullptr && component->GetClassID() == ClassID(Transform))
            return static_cast<Transform*>(component);
    }
    return nullptr;
}

/// The objects of a main data file after the five managers the player needs.
std::string MainDataWith(const std::string& objects)
{
    // The text before the inserted objects ends in a comma, so objects needs at least one entry
    // and must not begin with a comma itself. IDs 901 to 905 are taken; the tests number their own
    // objects from 1.
    return R"({"objects": [
        {"id": 901, "class": "PlayerSettings"}, {"id": 902, "class": "InputManager"},
        {"id": 903, "class": "BuildSettings"}, {"id": 904, "class": "GraphicsSettings"},
        {"id": 905, "class": "QualitySettings"},
        )" + objects + "]}";
}

// Objects that come from a file have positive even instance IDs: 2 and 40 pass, while 0, 7 and -2
// do not.
bool IsFileObjectID(int instanceID)
{
    return instanceID > 0 && instanceID % 2 == 0;
}

/// The repo's sources hold script objects, laid out by their classes: the
/// assemblies the build compiled go into the Data folder first.
bool BuildRepoSources(const std::string& data)
{
    // The copy sets error anew, so the check after it speaks of the copy; a folder that could not
    // be made shows up there as well, because the copy into it fails.
    std::error_code error;
    std::filesystem::create_directories(data, error);
    std::filesystem::copy(VELTO_MANAGED_DIR, JoinPath(data, "Managed"), std::filesystem::copy_options::recursive,
                          error);
    EXPECT_FALSE(error) << error.message();
    // The output folder already exists and has content at this point. The build has to add its
    // files and leave Managed in place, which the repo test checks by looking for the assemblies
    // afterwards.
    return DataBuilder::BuildDataFolder(kAssets, data);
}
} // namespace

TEST_F(DataBuilderTest, BuildsTheRepoSourcesIntoFilesThePersistentManagerLoads)
{
    const std::string data = PathOf("Data");
    {
        BuildLogCapture log;
        ASSERT_TRUE(BuildRepoSources(data)) << log.Dump();
        EXPECT_TRUE(log.Errors().empty()) << log.Dump();
    }
    ASSERT_TRUE(FileExists(JoinPath(data, "mainData")));
    ASSERT_TRUE(FileExists(JoinPath(data, "sharedassets0.assets")));
    EXPECT_FALSE(StagingFolderLeftBeside(data));
    // The built-in resource files the player looks for (the error shader, the
    // default material's shader), and the demo's assemblies.
    for (const char* file : {"velto default resources", "Resources/velto_builtin_extra", "Managed/VeltoEngine.dll",
                             "Managed/Assembly-CSharp.dll"})
        EXPECT_TRUE(FileExists(JoinPath(data, file))) << file;

    OpenDataFolder(data);
    std::vector<int> mainDataPathIDs;
    const std::vector<int> ids = LoadFile("mainData", &mainDataPathIDs);
    // The multiset counts objects per class. pathIDOfClass keeps only the last path ID of a class,
    // so it is meaningful just for classes that occur once, as the managers do.
    std::multiset<int> classes;
    std::map<int, int> pathIDOfClass;
    for (size_t i = 0; i < ids.size(); ++i)
    {
        EXPECT_TRUE(IsFileObjectID(ids[i])) << ids[i];
        Object* object = Object::FindObjectByInstanceID(ids[i]);
        // An ID in the table does not prove that its object could be loaded; null here means that
        // it could not.
        ASSERT_NE(object, nullptr) << ids[i];
        EXPECT_TRUE(object->IsPersistent());
        classes.insert(object->GetClassID());
        pathIDOfClass[object->GetClassID()] = mainDataPathIDs[i];
    }
    // One manager for every global slot whose class this engine has (player,
    // input, tags, audio, script mapper, scripting, graphics, time, delayed
    // calls, build, quality settings, resources, networking, the master server,
    // navigation layers, 3D and 2D physics settings so far), in the slots' order.
    int previousPathID = 0;
    int slotted = 0;
    for (int slot = 0; slot < kGlobalManagerSlotCount; ++slot)
    {
        // A slot whose class this engine lacks is marked -1 and has no object to look for.
        const int managerClass = GetManagerSlotTable().classID[slot];
        if (managerClass == -1)
            continue;
        SCOPED_TRACE(ManagerSlotTable::GetSlotClassName(slot));
        ++slotted;
        ASSERT_EQ(classes.count(managerClass), 1u);
        // Path IDs must rise strictly from slot to slot, starting above 0. Managers at 1, 2, 5 in
        // slot order pass; 1, 5, 2 fails at the third.
        EXPECT_GT(pathIDOfClass[managerClass], previousPathID);
        previousPathID = pathIDOfClass[managerClass];
    }
    // Without this count the loop would also pass if the slot table had lost classes. The number
    // has to change when the engine gains a manager class.
    EXPECT_EQ(slotted, 17);
    // The demo's five objects, then its camera scene's three meshes, three
    // lights, inset camera and 50 sprites, its snow spray and its GUI.
    EXPECT_EQ(classes.count(ClassID(GameObject)), 64u);
    // As many transforms as game objects: each object is expected to have one.
    EXPECT_EQ(classes.count(ClassID(Transform)), 64u);
    EXPECT_EQ(classes.count(114), 4u) << "the demo's four script behaviours";

    // Fields from the source, and defaults from the class where it says nothing.
    PlayerSettings* player = FindLoaded<PlayerSettings>(ids);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->companyName, "Velto");
    EXPECT_EQ(player->productName, "Vorn");
    EXPECT_EQ(player->iPhoneBundleIdentifier, "com.velto.vorn");
    EXPECT_EQ(player->defaultScreenWidthWeb, 960);
    TimeManager* time = FindLoaded<TimeManager>(ids);
    ASSERT_NE(time, nullptr);
    EXPECT_FLOAT_EQ(time->GetMaximumTimestep(), 0.1f);
    EXPECT_FLOAT_EQ(time->GetFixedTimestep(), 0.02f);
    BuildSettings* build = FindLoaded<BuildSettings>(ids);
    ASSERT_NE(build, nullptr);
    EXPECT_EQ(build->levels, std::vector<std::string>{"Assets/Scenes/Mountain.scene"});
    EXPECT_FALSE(build->isDebugBuild);
    EXPECT_TRUE(build->enableDynamicBatching);
    QualitySettings* quality = FindLoaded<QualitySettings>(ids);
    ASSERT_NE(quality, nullptr);
    EXPECT_EQ(quality->m_CurrentQuality, 2);
    // Measured against the class's own defaults, so a changed set of default levels does not break
    // the test.
    EXPECT_EQ(quality->m_QualitySettings.size(), QualitySettings::MakeDefaultLevels().size());
    InputManager* input = FindLoaded<InputManager>(ids);
    ASSERT_NE(input, nullptr);
    EXPECT_FALSE(input->m_Axes.empty());
    ASSERT_NE(FindLoaded<TagManager>(ids), nullptr);
    EXPECT_EQ(NameToTag("Mountain"), kFirstUserTag);
    // User tags are numbered from kFirstUserTag in the order of the source: Mountain is the first
    // and Coin the third, hence + 2.
    EXPECT_EQ(NameToTag("Coin"), kFirstUserTag + 2);
    EXPECT_EQ(LayerToName(8), "Terrain");

    // The hierarchy: references are file objects' IDs and resolve both ways.
    std::map<std::string, GameObject*> objects = GameObjectsByName(ids);
    // 64 distinct names for 64 game objects, so no name lookup below can hit the wrong object of a
    // pair.
    ASSERT_EQ(objects.size(), 64u);
    // The demo's mover carries its two scripts after the transform, its
    // camera the camera.
    const std::map<std::string, int> demoComponents = {{"World", 1},      {"Mountain", 1}, {"Flag", 1},
                                                       {"Main Camera", 2}, {"Mover", 3},    {"Snow Spray", 4},
                                                       {"GUI Demo", 2}};
    // The counts include the transform: Mover's 3 are the transform and two scripts, and World's 1
    // is the transform alone.
    for (const auto& [name, components] : demoComponents)
    {
        SCOPED_TRACE(name);
        ASSERT_EQ(objects.count(name), 1u);
        GameObject* gameObject = objects[name];
        EXPECT_TRUE(gameObject->IsSelfActive());
        ASSERT_EQ(gameObject->GetComponentCount(), components);
        EXPECT_EQ(gameObject->GetComponentClassIDAtIndex(0), ClassID(Transform));
        Transform* transform = TransformOf(*gameObject);
        ASSERT_NE(transform, nullptr);
        EXPECT_TRUE(IsFileObjectID(transform->GetInstanceID()));
        EXPECT_TRUE(IsFileObjectID(transform->GetGameObjectInstanceID()));
        // The component's reference must lead back to the object that lists it.
        EXPECT_EQ(transform->GetGameObjectPtr(), gameObject);
    }
    Transform* world = TransformOf(*objects["World"]);
    Transform* mountain = TransformOf(*objects["Mountain"]);
    Transform* flag = TransformOf(*objects["Flag"]);
    Transform* camera = TransformOf(*objects["Main Camera"]);
    // Parent and child links are separate fields in the file, so both directions are checked: each
    // child names its parent, and each parent lists its child.
    EXPECT_EQ(world->GetParent(), nullptr);
    EXPECT_EQ(mountain->GetParent(), world);
    EXPECT_EQ(flag->GetParent(), mountain);
    EXPECT_EQ(camera->GetParent(), nullptr);
    ASSERT_EQ(world->GetChildCount(), 1);
    EXPECT_EQ(world->GetChild(0), mountain);
    ASSERT_EQ(mountain->GetChildCount(), 1);
    EXPECT_EQ(mountain->GetChild(0), flag);
    EXPECT_EQ(objects["Mountain"]->GetLayer(), 8u);

    // World turned a quarter about y; the mountain 10 along its x, scaled 2;
    // the flag 5 above the mountain's origin in its scaled space.
    const struct
    {
        // World positions, worked out by hand. World's quarter turn takes the mountain's local
        // (10, 0, 0) to (0, 0, -10). The flag's local height of 5 is doubled by the mountain's
        // scale, which gives y = 10 above that point.
        Transform* transform;
        Vector3f position;
    } expected[] = {
        {world, Vector3f(0.0f, 0.0f, 0.0f)},
        {mountain, Vector3f(0.0f, 0.0f, -10.0f)},
        {flag, Vector3f(0.0f, 10.0f, -10.0f)},
        {camera, Vector3f(0.0f, 1.5f, -9.0f)},
    };
    for (const auto& entry : expected)
    {
        const Vector3f position = entry.transform->GetPosition();
        SCOPED_TRACE(entry.transform->GetGameObject().GetName());
        // The rotation leaves rounding errors where the exact value is 0. EXPECT_FLOAT_EQ allows
        // only a few units in the last place, which near 0 is almost nothing, so a fixed tolerance
        // is used.
        EXPECT_NEAR(position.x, entry.position.x, 1e-4f);
        EXPECT_NEAR(position.y, entry.position.y, 1e-4f);
        EXPECT_NEAR(position.z, entry.position.z, 1e-4f);
    }

    std::vector<int> pathIDs;
    const std::vector<int> shared = LoadFile("sharedassets0.assets", &pathIDs);
    // 1 + 4 + 14 = 19. An ASSERT, since the next lines read the first element of both lists.
    ASSERT_EQ(shared.size(), 19u) << "the preload table, the demo's four scripts and its scene's fourteen assets";
    EXPECT_EQ(pathIDs[0], 1);
    EXPECT_TRUE(IsFileObjectID(shared[0]));
    EXPECT_NE(FindLoaded<PreloadData>(shared), nullptr);
}

TEST_F(DataBuilderTest, ReferencesAcrossFilesBecomeExternalReferences)
{
    const std::string sources = PathOf("sources");
    const std::string data = PathOf("Data");
    // The file loaded by hand below is sharedassets0.assets, and its table points at object 7 of
    // this one. The main data file is thus reached only through a reference.
    WriteText(JoinPath(sources, "mainData.json"),
              MainDataWith(R"({"id": 7, "class": "GameObject", "fields": {"m_Name": "Asset user"}})"));
    WriteText(JoinPath(sources, "sharedassets0.json"), R"({"file": "sharedassets0.assets", "objects": [
        {"id": 1, "class": "PreloadData", "fields": {"m_Assets": [
            {"file": "mainData", "id": 7},
            {"file": "library/velto default resources", "id": 10001},
            {"id": 1},
            null]}}]})");
    {
        BuildLogCapture log;
        ASSERT_TRUE(DataBuilder::BuildDataFolder(sources, data)) << log.Dump();
    }

    OpenDataFolder(data);
    const std::vector<int> shared = LoadFile("sharedassets0.assets");
    PreloadData* preload = FindLoaded<PreloadData>(shared);
    ASSERT_NE(preload, nullptr);
    // All four entries must survive, the null included, because the checks below go by position.
    ASSERT_EQ(preload->m_Assets.size(), 4u);
    // Resolving loads the game object from mainData, a file this test never passes to LoadFile.
    GameObject* user = dynamic_cast<GameObject*>(preload->m_Assets[0].Resolve());
    ASSERT_NE(user, nullptr);
    EXPECT_STREQ(user->GetName(), "Asset user");
    // Only the mapping to an instance ID is checked for the library file: the reference is not
    // resolved, and no source of this test makes that file.
    EXPECT_TRUE(IsFileObjectID(preload->m_Assets[1].GetInstanceID()));
    // A reference without a file means the file it stands in, so the table here refers to itself.
    EXPECT_EQ(preload->m_Assets[2].Resolve(), preload);
    EXPECT_TRUE(preload->m_Assets[3].IsNull());
    // LoadFile did not list this object, since a reference brought it in, so it is added by hand
    // for DestroyLoaded.
    m_Loaded.push_back(user->GetInstanceID());

    PersistentManager& manager = *GetPersistentManager();
    // The serialized file belongs to the manager, so it is read under the lock and the names are
    // copied out before the lock is released.
    manager.Lock();
    std::vector<std::string> externals;
    for (const FileIdentifier& reference : manager.GetSerializedFile("sharedassets0.assets")->GetExternalRefs())
        externals.push_back(reference.pathName);
    manager.Unlock();
    // Four entries give two external references, in the order of their use. The reference to the
    // own file and the null need none.
    EXPECT_EQ(externals, (std::vector<std::string>{"mainData", "library/velto default resources"}));
}

TEST_F(DataBuilderTest, WritingWhatWasReadGivesTheSameBytes)
{
    const std::string first = PathOf("first");
    {
        BuildLogCapture log;
        ASSERT_TRUE(BuildRepoSources(first)) << log.Dump();
    }
    // Both files are loaded before either is written, and each object keeps its path ID. A field
    // that is read and written differently, or a reference that changes on the way, shows up as
    // differing bytes.
    ExpectWrittenBackTheSame(first, PathOf("second"), {"mainData", "sharedassets0.assets"});
}

// The legacy particle components, a pipeline among them, whose field names
// hold spaces and question marks: what the player loads it writes again
// unchanged. (The build settings name their level: without one, loading
// adds level 0.)
TEST_F(DataBuilderTest, ALegacyParticleSceneWithAPipelineWritesBackTheBytesItWasBuiltWith)
{
    const std::string sources = PathOf("legacy-sources");
    const std::string first = PathOf("legacy-first");
    // Each m_Component pair holds a class ID and a reference to the component, and the two have to
    // agree: 4 goes with object 11, the Transform, and 15 with object 12, the
    // EllipsoidParticleEmitter.
    WriteText(JoinPath(sources, "mainData.json"), R"({"objects": [
        {"id": 901, "class": "PlayerSettings"}, {"id": 902, "class": "InputManager"},
        {"id": 903, "class": "BuildSettings", "fields": {"levels": ["Assets/Scenes/Sparks.scene"]}},
        {"id": 904, "class": "GraphicsSettings"}, {"id": 905, "class": "QualitySettings"},
        {"id": 10, "class": "GameObject", "fields": {"m_Name": "Sparks", "m_IsActive": true, "m_Component": [
            {"first": 4, "second": {"id": 11}}, {"first": 15, "second": {"id": 12}},
            {"first": 12, "second": {"id": 13}}, {"first": 26, "second": {"id": 14}},
            {"first": 76, "second": {"id": 15}}, {"first": 17, "second": {"id": 16}}]}},
        {"id": 11, "class": "Transform", "fields": {"m_GameObject": {"id": 10}}},
        {"id": 12, "class": "EllipsoidParticleEmitter", "fields": {"m_GameObject": {"id": 10}, "m_Enabled": true,
            "minEmission": 2.5, "maxEmission": 2.5, "Simulate in Worldspace?": true,
            "m_Ellipsoid": {"x": 1, "y": 0.5, "z": 2}}},
        {"id": 13, "class": "ParticleAnimator", "fields": {"m_GameObject": {"id": 10},
            "Does Animate Color?": true, "damping": 0.5, "sizeGrow": 0.25}},
        {"id": 14, "class": "ParticleRenderer", "fields": {"m_GameObject": {"id": 10}, "m_Enabled": true,
            "m_StretchParticles": 2, "UV Animation": {"x Tile": 4, "y Tile": 2, "cycles": 1}}},
        {"id": 15, "class": "WorldParticleCollider", "fields": {"m_GameObject": {"id": 10}, "m_BounceFactor": 0.6}},
        {"id": 16, "class": "Pipeline", "fields": {"m_GameObject": {"id": 10}}}]})");
    {
        BuildLogCapture log;
        ASSERT_TRUE(DataBuilder::BuildDataFolder(sources, first)) << log.Dump();
        EXPECT_TRUE(log.Errors().empty()) << log.Dump();
    }
    ExpectWrittenBackTheSame(first, PathOf("legacy-second"), {"mainData"});
}

TEST_F(DataBuilderTest, AFileNameMayNameFoldersInsideTheDataFolderButNeverLeaveIt)
{
    // The player looks for "Resources/velto_builtin_extra" beside its other files.
    const std::string sources = PathOf("sources");
    const std::string data = PathOf("Data");
    // The "file" key decides the output's name and folder; the source's own name, extra.json,
    // plays no part. No managers are listed, which the build accepts.
    WriteText(JoinPath(sources, "extra.json"), R"({"file": "Resources/extra", "objects": [
        {"id": 3, "class": "GameObject", "fields": {"m_Name": "Nested"}}]})");
    {
        BuildLogCapture log;
        ASSERT_TRUE(DataBuilder::BuildDataFolder(sources, data)) << log.Dump();
    }
    EXPECT_FALSE(StagingFolderLeftBeside(data));
    OpenDataFolder(data);
    // The file is loaded under the same name with its folder, relative to the Data folder.
    const std::vector<int> ids = LoadFile("Resources/extra");
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_STREQ(Object::FindObjectByInstanceID(ids[0])->GetName(), "Nested");
    m_Loaded = ids;

    // Each name breaks the rule in its own way: an empty part, a dot part, a climb out of the
    // folder, an absolute path, a folder with no file name after it, and a backslash as separator.
    for (const char* name : {"Resources//extra", "Resources/./extra", "Resources/../../extra", "/tmp/extra",
                             "Resources/", "Resources\\extra"})
    {
        SCOPED_TRACE(name);
        // The names hold slashes, so they cannot serve as folder names themselves; the hash gives
        // each case a source folder of its own.
        const std::string refused = PathOf(std::string("refused-") + std::to_string(std::hash<std::string>()(name)));
        // dump escapes the backslash of the last name. Pasted into the JSON text as it is, it
        // would begin an invalid escape, and the case would test the JSON parser instead of the
        // name rule.
        WriteText(JoinPath(refused, "extra.json"),
                  json{{"file", name}, {"objects", json::array()}}.dump());
        BuildLogCapture log;
        // The cases can share one output folder because none of them may create it.
        EXPECT_FALSE(DataBuilder::BuildDataFolder(refused, PathOf("RefusedData")));
        EXPECT_EQ(log.Count("is not a plain file name"), 1) << log.Dump();
        EXPECT_FALSE(DirectoryExists(PathOf("RefusedData")));
    }
}

TEST_F(DataBuilderTest, BadSourcesAreReportedWithTheirPlaceAndWriteNothing)
{
    // A second source that is correct on its own. It shows that one bad source stops the whole
    // build, and it serves two cases as their counterpart: the reference to its missing object 3,
    // and the second source for the same output file.
    const std::string kValidShared = R"({"file": "sharedassets0.assets", "objects": [
        {"id": 1, "class": "GameObject", "fields": {"m_Name": "Fine"}}]})";
    // Used where a case needs a valid neighbour: twice for the repeated ID, and once as a
    // GameObject in a place where a Transform is wanted.
    const std::string kGameObject = R"({"id": 1, "class": "GameObject", "fields": {"m_Name": "Go"}})";
    struct Case
    {
        const char* name;
        std::string mainData;
        // Fragments of messages, each of which must occur in exactly one report.
        std::vector<std::string> expected;
    };
    // Most sources stand on one line, hence the 1 after mainData.json. Without a "file" key the
    // output is named after the source: mainData. 70000 is refused because a UInt16 ends at 65535.
    // "SharedAssets0.assets" collides with "sharedassets0.assets", and "managed" with "Managed",
    // because names that differ only in case count as the same. The nesting case goes to 60000
    // levels where 512 are allowed.
    const Case cases[] = {
        {"unknown class", R"({"objects": [{"id": 4, "class": "Teapot"}]})", {"mainData.json:1: object 4 (Teapot): unknown class"}},
        {"abstract class", R"({"objects": [{"id": 4, "class": "GameManager"}]})", {"object 4 (GameManager): the class is abstract"}},
        {"unknown field", R"({"objects": [{"id": 2, "class": "GameObject", "fields": {"m_Nmae": "x"}}]})",
         {"mainData.json:1: object 2 (GameObject): unknown field 'm_Nmae'"}},
        {"unknown struct member", R"({"objects": [{"id": 2, "class": "Transform", "fields": {"m_LocalPosition": {"q": 1}}}]})",
         {"object 2 (Transform): unknown field 'm_LocalPosition.q'"}},
        {"wrong type", R"({"objects": [{"id": 2, "class": "GameObject", "fields": {"m_Name": 5}}]})",
         {"object 2 (GameObject): field 'm_Name': expected a string, found number"}},
        {"wrong member type", R"({"objects": [{"id": 2, "class": "Transform", "fields": {"m_LocalPosition": {"x": "1"}}}]})",
         {"object 2 (Transform): field 'm_LocalPosition.x': expected a number, found string"}},
        {"out of range", R"({"objects": [{"id": 2, "class": "GameObject", "fields": {"m_Tag": 70000}}]})",
         {"object 2 (GameObject): field 'm_Tag': 70000 does not fit UInt16"}},
        {"incomplete element", "{\"objects\": [" + kGameObject + R"(, {"id": 2, "class": "GameObject", "fields": {"m_Component": [{"first": 4}]}}]})",
         {"object 2 (GameObject): missing field 'm_Component[0].second'"}},
        {"dangling reference", R"({"objects": [{"id": 2, "class": "Transform", "fields": {"m_Father": {"id": 9}}}]})",
         {"object 2 (Transform): field 'm_Father': dangling reference: \"mainData\" has no object 9"}},
        {"dangling file", R"({"objects": [{"id": 2, "class": "Transform", "fields": {"m_Father": {"file": "level7", "id": 1}}}]})",
         {"object 2 (Transform): field 'm_Father': dangling reference: no source makes the file \"level7\""}},
        {"dangling in another file", R"({"objects": [{"id": 2, "class": "Transform", "fields": {"m_GameObject": {"file": "sharedassets0.assets", "id": 3}}}]})",
         {"dangling reference: \"sharedassets0.assets\" has no object 3"}},
        {"reference of the wrong class", "{\"objects\": [" + kGameObject + R"(, {"id": 2, "class": "Transform", "fields": {"m_Father": {"id": 1}}}]})",
         {"field 'm_Father': object 1 of \"mainData\" is a GameObject, where a Transform is expected"}},
        {"truncated JSON", R"({"objects": [{"id": 2, "class": "GameObject", "fiel)", {"mainData.json: not valid JSON"}},
        {"repeated id", "{\"objects\": [" + kGameObject + "," + kGameObject + "]}", {"mainData.json:1: object 1: the id is used by an earlier object"}},
        {"repeated key", R"({"objects": [{"id": 2, "class": "GameObject", "fields": {"m_Name": "a", "m_Name": "b"}}]})",
         {"mainData.json: the key \"m_Name\" appears twice"}},
        {"missing id", R"({"objects": [{"class": "GameObject"}]})", {"mainData.json:1: object #0 of \"objects\": \"id\" must be an integer"}},
        {"field outside fields", R"({"objects": [{"id": 2, "class": "GameObject", "m_Name": "x"}]})",
         {"mainData.json:1: object 2: unknown key \"m_Name\""}},
        {"file name leaving the folder", R"({"file": "../mainData", "objects": []})", {"is not a plain file name"}},
        // Once overwrote the engine module and exited 0.
        {"file over an assembly", R"({"file": "Managed/VeltoEngine.dll", "objects": []})",
         {"mainData.json: \"Managed/VeltoEngine.dll\" would be written into the Data folder's \"Managed\" folder"}},
        {"file named as the assemblies' folder", R"({"file": "managed", "objects": []})",
         {"would be written into the Data folder's \"Managed\" folder"}},
        // Once overflowed the builder's stack.
        {"nested too deep", "{\"objects\": " + std::string(60000, '[') + std::string(60000, ']') + "}",
         {"mainData.json: JSON nested deeper than 512 levels"}},
        {"two sources of one file", R"({"file": "SharedAssets0.assets", "objects": []})",
         {"sharedassets0.json: makes \"sharedassets0.assets\", as"}},
        {"several faults at once",
         R"({"objects": [{"id": 2, "class": "Transform", "fields": {"m_LocalScale": 1}}, {"id": 3, "class": "GameObject", "fields": {"m_Layer": true}}]})",
         {"object 2 (Transform): field 'm_LocalScale': expected an object, found number",
          "object 3 (GameObject): field 'm_Layer': expected an integer, found boolean"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string sources = PathOf(std::string("sources/") + c.name);
        // Each case has its own output path, so a folder wrongly created by one cannot affect the
        // check of the next.
        const std::string data = PathOf(std::string("data/") + c.name);
        WriteText(JoinPath(sources, "mainData.json"), c.mainData);
        WriteText(JoinPath(sources, "sharedassets0.json"), kValidShared);

        // Made anew in each round: the constructor clears the entries, so a message from an
        // earlier case cannot be counted here.
        BuildLogCapture log;
        EXPECT_FALSE(DataBuilder::BuildDataFolder(sources, data));
        // The last case lists two fragments for two objects, so the builder has to go on past the
        // first fault and report both.
        for (const std::string& fragment : c.expected)
            EXPECT_EQ(log.Count(fragment), 1) << fragment << "\n" << log.Dump();
        EXPECT_FALSE(DirectoryExists(data));
        EXPECT_FALSE(StagingFolderLeftBeside(data));
    }
}

TEST_F(DataBuilderTest, AClassWhoseLayoutDriftedFromItsTypeTreeIsRefused)
{
    const std::string sources = PathOf("sources");
    // The label's three characters matter: a string that happened to end on an alignment boundary
    // needs no padding, and the two layouts would then give the same bytes. The object stands on
    // the second line of the text, which is the 2 in the expected message.
    WriteText(JoinPath(sources, "mainData.json"), R"({"objects": [
        {"id": 1, "class": "DriftedLayoutObject", "fields": {"m_Label": "abc", "m_Count": 5}}]})");
    BuildLogCapture log;
    EXPECT_FALSE(DataBuilder::BuildDataFolder(sources, PathOf("Data")));
    EXPECT_EQ(log.Count("mainData.json:2: object 1 (DriftedLayoutObject): the class's fields no longer fit its layout"), 1)
        << log.Dump();
    EXPECT_FALSE(DirectoryExists(PathOf("Data")));
}

TEST_F(DataBuilderTest, AFailedBuildLeavesTheOutputFolderAsItWas)
{
    const std::string sources = PathOf("sources");
    const std::string data = PathOf("Data");
    // First a build that succeeds, so that the failing one has an output folder to spoil.
    WriteText(JoinPath(sources, "mainData.json"), MainDataWith(R"({"id": 1, "class": "GameObject"})"));
    {
        BuildLogCapture log;
        ASSERT_TRUE(DataBuilder::BuildDataFolder(sources, data)) << log.Dump();
    }
    // The bytes of the good build, compared again after the failed one.
    const std::string before = ReadText(JoinPath(data, "mainData"));
    // A file the builder did not make: it has to survive as well, so replacing the folder as a
    // whole and putting back only built files would not do.
    WriteText(JoinPath(data, "keep.txt"), "other files stay");

    // The same source with a number where m_Name needs a string, which makes the second build
    // fail.
    WriteText(JoinPath(sources, "mainData.json"),
              MainDataWith(R"({"id": 1, "class": "GameObject", "fields": {"m_Name": 1}})"));
    BuildLogCapture log;
    EXPECT_FALSE(DataBuilder::BuildDataFolder(sources, data));
    EXPECT_EQ(ReadText(JoinPath(data, "mainData")), before);
    EXPECT_EQ(ReadText(JoinPath(data, "keep.txt")), "other files stay");
    EXPECT_FALSE(StagingFolderLeftBeside(data));
}

TEST_F(DataBuilderTest, AFolderOfTheStagingFoldersOldNameIsNeverTouched)
{
    // A builder once deleted "<output>.partial" with everything in it.
    const std::string sources = PathOf("sources");
    const std::string data = PathOf("Data");
    // The name has no dash and suffix after ".partial", so StagingFolderLeftBeside does not take
    // this folder for one left by the build.
    WriteText(JoinPath(data + ".partial", "mine.txt"), "a user's file");
    // Once with a valid name and once with a number for it, since a build could clean up in a
    // different way after success and after failure.
    for (const char* fields : {R"({"m_Name": "Fine"})", R"({"m_Name": 1})"})
    {
        SCOPED_TRACE(fields);
        WriteText(JoinPath(sources, "mainData.json"),
                  std::string(R"({"objects": [{"id": 1, "class": "GameObject", "fields": )") + fields + "}]}");
        BuildLogCapture log;
        // The result is left unchecked because the two rounds end differently; what counts is the
        // state of the folders afterwards.
        DataBuilder::BuildDataFolder(sources, data);
        EXPECT_EQ(ReadText(JoinPath(data + ".partial", "mine.txt")), "a user's file");
        EXPECT_FALSE(StagingFolderLeftBeside(data));
    }
}

TEST_F(DataBuilderTest, AnEmptyOrMissingSourceFolderIsAnError)
{
    const std::string empty = PathOf("empty");
    ASSERT_TRUE(CreateDirectoryRecursive(empty));
    // The folder is not literally empty: a file of another kind must not count as a source, so the
    // message is the one for having no *.json.
    WriteText(JoinPath(empty, "notes.txt"), "not a source");
    const struct
    {
        std::string folder;
        const char* expected;
    } cases[] = {
        {empty, "no source files (*.json) to build"},
        {PathOf("missing"), "the source folder cannot be read"},
    };
    for (const auto& c : cases)
    {
        BuildLogCapture log;
        // Both cases use the same output path, which works because neither may create it.
        EXPECT_FALSE(DataBuilder::BuildDataFolder(c.folder, PathOf("Data")));
        EXPECT_EQ(log.Count(c.expected), 1) << log.Dump();
        EXPECT_FALSE(DirectoryExists(PathOf("Data")));
    }
}

TEST_F(DataBuilderTest, AManagerLeftOutOfTheSourceIsMadeFromCodeWhenTheManagersLoad)
{
    // Starts from the repo's own main data source, so the managers have the settings the demo
    // gives them, and cuts it down in memory.
    json mainData = json::parse(ReadText(JoinPath(kAssets, "mainData.json")));
    json& objects = mainData["objects"];
    // Only the global managers: the scene's scripts would need their runtime.
    for (json::iterator entry = objects.begin(); entry != objects.end();)
    {
        // An unknown class name gives -1, which is tested before IsDerivedFrom gets to see it.
        // erase returns the entry after the removed one, so the loop steps forward only when it
        // keeps an entry.
        const int classID = Object::GetClassIDByName((*entry)["class"].get<std::string>());
        if (classID != -1 && IsDerivedFrom(classID, ClassID(GlobalGameManager)))
            ++entry;
        else
            entry = objects.erase(entry);
    }
    size_t before = objects.size();
    for (json::iterator entry = objects.begin(); entry != objects.end(); ++entry)
    {
        if ((*entry)["class"] == "TimeManager")
        {
            // Erasing invalidates the iterator, so the loop has to end here.
            objects.erase(entry);
            break;
        }
    }
    // Shows that the source did have a TimeManager to remove; otherwise the rest would test
    // nothing.
    ASSERT_EQ(objects.size(), before - 1);
    const std::string sources = PathOf("sources");
    const std::string data = PathOf("Data");
    WriteText(JoinPath(sources, "mainData.json"), mainData.dump(2));
    {
        // Ends before the capture for loading begins, so the count of console lines below covers
        // loading alone.
        BuildLogCapture log;
        ASSERT_TRUE(DataBuilder::BuildDataFolder(sources, data)) << log.Dump();
    }

    OpenDataFolder(data);
    BuildLogCapture log;
    // Both calls take a name relative to the folder opened above.
    EXPECT_EQ(PreloadGlobalManagerSettings("mainData"), "");
    PlayerLoadGlobalManagers("mainData");
    // The message goes to the console and not through a report, so ConsoleCount is the one to ask.
    // The line break belongs to the fragment: without it, a number that only begins with 5 would
    // match too.
    EXPECT_EQ(log.ConsoleCount("Loading manager failed, creating from code 5\n"), 1) << log.Dump();

    // This manager comes from no file, so it is neither in m_Loaded nor persistent. The loop over
    // the slots in DestroyLoaded is what frees it.
    GameManager* time = GetManagerFromSlot(kTimeManagerSlot);
    ASSERT_NE(time, nullptr);
    // Being persistent is the mark of an object that came from a file, so this separates a manager
    // made from code from one loaded with default values.
    EXPECT_FALSE(time->IsPersistent());
    EXPECT_FLOAT_EQ(static_cast<TimeManager*>(time)->GetFixedTimestep(), TimeManager::kDefaultFixedTimestep);
    // The managers the file has came from it.
    for (int slot : {kPlayerSettingsSlot, kInputManagerSlot, kTagManagerSlot, kGraphicsSettingsSlot,
                     kBuildSettingsSlot, kQualitySettingsSlot})
    {
        // The opposite check for the others: persistent and with a file object's ID, so the one
        // missing manager did not cause its neighbours to be made from code as well.
        GameManager* manager = GetManagerFromSlot(slot);
        ASSERT_NE(manager, nullptr) << "slot " << slot;
        EXPECT_TRUE(manager->IsPersistent()) << "slot " << slot;
        EXPECT_TRUE(IsFileObjectID(manager->GetInstanceID())) << "slot " << slot;
    }
    // A value that the source sets, as proof that the loaded manager holds the file's data.
    EXPECT_EQ(static_cast<PlayerSettings*>(GetManagerFromSlot(kPlayerSettingsSlot))->productName, "Vorn");
}
