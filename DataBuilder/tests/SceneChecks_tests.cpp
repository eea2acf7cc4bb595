// What the builder refuses although every field has the right type: a scene
// the player would trip over or repair, with the message's file and line
// found independently, by searching the source's text.

#include "DataBuilder/DataBuilder.h"
#include "DataBuilder/DataSourceLines.h"
#include "DataBuilder/tests/DataBuilderTestSupport.h"
#include "DataBuilder/tests/SourceJson.h"

#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/objects/model/Transform.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <sstream>

using nlohmann::json;

namespace
{
/// A scene of two objects, Root (10, Transform 11) and Player (20, Transform
/// 21) under it, with a Player component of class Component (22), after the
/// five managers mainData needs.
json SmallScene()
{
    // The sound scene each refusal starts from, parsed anew on every call. The order counts as
    // well as the ids: one case removes BuildSettings as element 2 of the array. Parent and child,
    // and game object and component, name each other here, so a case that changes one side alone
    // makes a fault.
    return json::parse(R"({"objects": [
        {"id": 1, "class": "PlayerSettings"},
        {"id": 2, "class": "InputManager"},
        {"id": 3, "class": "BuildSettings", "fields": {"levels": ["Assets/Scenes/First.scene"]}},
        {"id": 4, "class": "GraphicsSettings"},
        {"id": 5, "class": "QualitySettings"},
        {"id": 10, "class": "GameObject", "fields": {
            "m_Name": "Root", "m_Component": [{"first": 4, "second": {"id": 11}}]}},
        {"id": 11, "class": "Transform", "fields": {"m_GameObject": {"id": 10}, "m_Children": [{"id": 21}]}},
        {"id": 20, "class": "GameObject", "fields": {
            "m_Name": "Player",
            "m_Component": [{"first": 4, "second": {"id": 21}}, {"first": 2, "second": {"id": 22}}]}},
        {"id": 21, "class": "Transform", "fields": {"m_GameObject": {"id": 20}, "m_Father": {"id": 11}}},
        {"id": 22, "class": "Component", "fields": {"m_GameObject": {"id": 20}}}
    ]})");
}

// Returns a reference into source, so assigning through it edits the scene. Use it at once: adding
// to the objects array can move its elements and leave an older reference dangling.
json& FieldsOf(json& source, int id)
{
    return SourceObject(source, id)["fields"];
}

/// The source as text with each object, each field and each element of an
/// array of objects on a line of its own, so a line can be found by counting.
std::string SourceText(const json& source)
{
    std::string text = "{\"objects\": [";
    bool firstObject = true;
    for (const json& object : source["objects"])
    {
        // The comma between objects goes before the line break, so an object's line begins with
        // exactly {"id": and a space. SourceLine matches that from the start of the line.
        text += std::string(firstObject ? "" : ",") + "\n{\"id\": " + object["id"].dump() +
                ", \"class\": " + object["class"].dump() + ", \"fields\": {";
        firstObject = false;
        bool firstField = true;
        // A named copy, because items() only refers to its object and must not outlive it. An
        // object without fields gets an empty set and takes a single line.
        const json fields = object.value("fields", json::object());
        for (const auto& [name, value] : fields.items())
        {
            text += std::string(firstField ? "" : ",") + "\n" + json(name).dump() + ": ";
            firstField = false;
            // Values other than arrays of objects stay on the field's line, such as the levels of
            // BuildSettings or three Euler angles. The test for empty has to come before the look
            // at element 0.
            if (!value.is_array() || value.empty() || !value[0].is_object())
            {
                text += value.dump();
                continue;
            }
            text += "[";
            // Element i lands i + 1 lines below its field, which is the offset SourceLine adds.
            for (size_t i = 0; i < value.size(); ++i)
                text += std::string(i == 0 ? "" : ",") + "\n" + value[i].dump();
            text += "]";
        }
        text += "}}";
    }
    return text + "]}\n";
}

/// The line SourceText gives object id, its field (empty: the object) and
/// the element of that field (-1: the field).
int SourceLine(const std::string& text, int id, const std::string& field, int element)
{
    std::istringstream lines(text);
    std::string line;
    // Stays 0 until the object is found, so a field of the same name in an earlier object is not
    // taken. The scan does not stop at the object's end, so a case must name a field its object
    // has.
    int objectLine = 0;
    for (int number = 1; std::getline(lines, line); ++number)
    {
        // rfind at position 0 tests the start of the line. The comma after the id keeps 1 from
        // matching 10, and the elements' lines cannot match because dump() writes no space after
        // the colon.
        if (objectLine == 0 && line.rfind("{\"id\": " + std::to_string(id) + ",", 0) == 0)
        {
            objectLine = number;
            if (field.empty())
                return number;
        }
        else if (objectLine != 0 && line.rfind(json(field).dump() + ":", 0) == 0)
            return number + element + 1;
    }
    // No line has the number 0, so callers can tell that nothing was found.
    return 0;
}

struct RefusedCase
{
    const char* what;
    // Gets the small scene and a level without objects. Adding an object to the level is what
    // makes WriteSources write level0.json.
    std::function<void(json& mainData, json& level)> change;
    /// The message after "<file>:<line>: ".
    const char* message;
    /// Where the message points: the source, the object (0: the file as a
    /// whole), its field (empty: the object) and the field's element (-1: the field).
    const char* file;
    int objectID;
    const char* field;
    int element;
    /// The reports of the build: the fault's, and one for what dropping its
    /// link leaves unlisted.
    size_t errors = 1;
};

// Each case makes one fault and leaves the rest consistent, so that the number of errors can be
// checked exactly. Two cases expect a second report: when entry 0 of the Player's components names
// 22 instead of 21, for example, nothing lists Transform 21 any more.
const RefusedCase kRefused[] = {
    {"a parent cycle",
     [](json& mainData, json&) {
         // Both directions are changed, 11 naming 21 as parent and 21 listing 11 as child, so the
         // cycle is the only thing wrong and not a link missing on one side.
         FieldsOf(mainData, 11)["m_Father"] = json{{"id", 21}};
         FieldsOf(mainData, 21)["m_Children"] = json::array({json{{"id", 11}}});
     },
     "object 21 (Transform): m_Father: object 11 is one of its own descendants (a hierarchy cycle)", "mainData.json",
     21, "m_Father", -1},
    {"a child listed twice",
     [](json& mainData, json&) { FieldsOf(mainData, 11)["m_Children"].push_back(json{{"id", 21}}); },
     "object 11 (Transform): m_Children[1]: object 21 is listed again", "mainData.json", 11, "m_Children", 1},
    {"a child whose parent does not list it",
     [](json& mainData, json&) { FieldsOf(mainData, 11)["m_Children"] = json::array(); },
     "object 21 (Transform): m_Father: object 11 does not list it among its children", "mainData.json", 21,
     "m_Father", -1},
    {"a listed child without a parent",
     [](json& mainData, json&) { FieldsOf(mainData, 21).erase("m_Father"); },
     "object 11 (Transform): m_Children[0]: object 21 has no parent", "mainData.json", 11, "m_Children", 0},
    {"a component entry whose class ID is not its object's",
     [](json& mainData, json&) { FieldsOf(mainData, 20)["m_Component"][0]["second"] = json{{"id", 22}}; },
     "object 20 (GameObject): m_Component[0]: class ID 4 (Transform) names object 22, a Component (2)",
     "mainData.json", 20, "m_Component", 0, 2},
    {"a game object with a second Transform",
     [](json& mainData, json&) {
         // Moves Transform 21 over to object 10 completely: listed there, removed from object 20
         // and pointing to its new owner. What is left to refuse is that object 10 already has
         // Transform 11.
         FieldsOf(mainData, 10)["m_Component"].push_back(json{{"first", 4}, {"second", {{"id", 21}}}});
         FieldsOf(mainData, 20)["m_Component"].erase(0);
         FieldsOf(mainData, 21)["m_GameObject"] = json{{"id", 10}};
     },
     "object 10 (GameObject): m_Component[1]: object 21 is a second Transform", "mainData.json", 10, "m_Component", 1,
     2},
    {"a component its game object does not list",
     [](json& mainData, json&) { FieldsOf(mainData, 20)["m_Component"].erase(1); },
     "object 22 (Component): m_GameObject: object 20 does not list it", "mainData.json", 22, "m_GameObject", -1},
    {"a rotation that is not of unit length",
     [](json& mainData, json&) {
         // The length is the root of 0.7071² + 1², about 1.22474, the number the message gives.
         FieldsOf(mainData, 21)["m_LocalRotation"] = json{{"x", 0}, {"y", 0.7071}, {"z", 0}, {"w", 1}};
     },
     "object 21 (Transform): field 'm_LocalRotation': the rotation (0, 0.7071, 0, 1) has length 1.22474, not 1",
     "mainData.json", 21, "m_LocalRotation", -1},
    {"Euler angles that are not three",
     [](json& mainData, json&) { FieldsOf(mainData, 21)["m_LocalRotation"] = json{{"euler", {0, 90}}}; },
     "object 21 (Transform): field 'm_LocalRotation': \"euler\" is an array of three angles in degrees",
     "mainData.json", 21, "m_LocalRotation", -1},
    {"a missing preloaded manager",
     [](json& mainData, json&) { mainData["objects"].erase(2); },
     "mainData has no BuildSettings (class 141): the player cannot start without one", "mainData.json", 0, "", -1},
    {"a manager given twice",
     [](json& mainData, json&) { mainData["objects"].push_back(json{{"id", 6}, {"class", "InputManager"}}); },
     "object 6 (InputManager): object 2 is a InputManager already; mainData holds one of each manager",
     "mainData.json", 6, "", -1},
    {"a global manager in a level",
     [](json& mainData, json& level) {
         // The second entry of levels is the one loaded from level0, so the level written here is
         // an expected file and only the manager in it is at fault.
         FieldsOf(mainData, 3)["levels"].push_back("Assets/Scenes/Second.scene");
         level["objects"].push_back(json{{"id", 7}, {"class", "TimeManager"}});
     },
     "object 7 (TimeManager): a global manager is only loaded from \"mainData\"", "level0.json", 7, "", -1},
    {"a listed level without its file",
     [](json& mainData, json&) {
         // Names a second level but adds nothing to the level's objects, so no level0.json is
         // written.
         FieldsOf(mainData, 3)["levels"] = {"Assets/Scenes/First.scene", "Assets/Scenes/Second.scene"};
     },
     "object 3 (BuildSettings): levels[1] (\"Assets/Scenes/Second.scene\") is loaded from the file \"level0\", which "
     "no source makes",
     "mainData.json", 3, "levels", -1},
    {"script assemblies in the slot the player never loads",
     [](json& mainData, json&) {
         // The engine module is first, as it must be, so the report is about the second slot
         // alone.
         const json names = {"VeltoEngine.dll", "Assembly-CSharp.dll"};
         mainData["objects"].push_back(
             json{{"id", 8}, {"class", "MonoManager"}, {"fields", {{"m_AssemblyNames", names}}}});
     },
     "object 8 (MonoManager): m_AssemblyNames[1] is \"Assembly-CSharp.dll\", but the player never loads the second "
     "entry",
     "mainData.json", 8, "m_AssemblyNames", -1},
    {"an assembly list without the engine module first",
     [](json& mainData, json&) {
         // Here the first entry is the wrong one; the list has no second, so the rule about that
         // slot does not come in.
         mainData["objects"].push_back(
             json{{"id", 8}, {"class", "MonoManager"}, {"fields", {{"m_AssemblyNames", {"Assembly-CSharp.dll"}}}}});
     },
     "object 8 (MonoManager): m_AssemblyNames must begin with the engine module \"VeltoEngine.dll\"",
     "mainData.json", 8, "m_AssemblyNames", -1},
};

class SceneChecksTest : public DataBuilderTest
{
protected:
    /// Writes the sources (the level when it has objects); their texts by file name.
    std::map<std::string, std::string> WriteSources(const json& mainData, const json& level)
    {
        std::map<std::string, std::string> texts;
        texts["mainData.json"] = SourceText(mainData);
        // A level without objects gets no file, so most cases build from mainData.json alone.
        if (!level["objects"].empty())
            texts["level0.json"] = SourceText(level);
        // The texts returned are the very ones written, so a line counted in them is a line of the
        // file the builder reads.
        for (const auto& [name, text] : texts)
            WriteText(JoinPath(Sources(), name), text);
        return texts;
    }
    std::string Sources() const { return PathOf("sources"); }
    std::string Data() const { return PathOf("Data"); }
};

// Runs each case through a build that must fail, and checks the number of errors, the full message
// with its place, and that there is no output folder.
TEST_F(SceneChecksTest, ScenesThePlayerWouldTripOverAreRefusedWithTheirLineAndNothingIsWritten)
{
    for (const RefusedCase& c : kRefused)
    {
        SCOPED_TRACE(c.what);
        json mainData = SmallScene();
        json level = json{{"objects", json::array()}};
        c.change(mainData, level);
        // All cases share one folder. Without this, the level0.json of the case with a global
        // manager in a level would still be there for the next one, whose fault is that the file
        // is missing.
        RemovePath(Sources());
        const std::map<std::string, std::string> texts = WriteSources(mainData, level);

        BuildLogCapture log;
        EXPECT_FALSE(DataBuilder::BuildDataFolder(Sources(), Data()));
        // An exact count, so a fault that sets off further reports fails the test as well.
        EXPECT_EQ(log.Errors().size(), c.errors) << log.Dump();
        std::string place = JoinPath(Sources(), c.file);
        // A fault of the file as a whole is reported with the file's name and no line.
        if (c.objectID != 0)
        {
            const int line = SourceLine(texts.at(c.file), c.objectID, c.field, c.element);
            // Catches a case that points to an object or field its source does not have, before 0
            // is used as a line.
            ASSERT_GT(line, 0);
            place += ":" + std::to_string(line);
        }
        EXPECT_EQ(log.Count(place + ": " + c.message), 1) << place << ": " << c.message << "\n" << log.Dump();
        // The data folder is not removed between cases, so a build that wrote one would make the
        // later cases fail here too.
        EXPECT_FALSE(DirectoryExists(Data()));
    }
}

// Shows that the scene the refusals start from builds and loads without errors, so each refusal
// comes from its change.
TEST_F(SceneChecksTest, TheSmallSceneBuildsAndEulerAnglesBecomeTheRotationTheyName)
{
    json mainData = SmallScene();
    // Given to the Player's Transform, which has a parent, so the rotation read back has to be the
    // local one.
    FieldsOf(mainData, 21)["m_LocalRotation"] = json{{"euler", {0, 0, 90}}};
    WriteSources(mainData, json{{"objects", json::array()}});
    {
        BuildLogCapture log;
        ASSERT_TRUE(DataBuilder::BuildDataFolder(Sources(), Data())) << log.Dump();
        EXPECT_TRUE(log.Errors().empty()) << log.Dump();
    }
    OpenDataFolder(Data());
    std::vector<int> pathIDs;
    const std::vector<int> ids = LoadFile("mainData", &pathIDs);
    Transform* player = nullptr;
    for (size_t i = 0; i < ids.size(); ++i)
    {
        // pathIDs runs parallel to ids and holds the source's ids. The scene has two Transforms,
        // so the class alone would not pick out the Player's.
        if (pathIDs[i] == 21)
            player = dynamic_cast<Transform*>(Object::FindObjectByInstanceID(ids[i]));
    }
    ASSERT_NE(player, nullptr);
    // A quarter turn about z: (0, 0, sin 45°, cos 45°).
    const Quaternionf rotation = player->GetLocalRotation();
    EXPECT_NEAR(rotation.x, 0.0f, 1e-6f);
    EXPECT_NEAR(rotation.y, 0.0f, 1e-6f);
    EXPECT_NEAR(rotation.z, 0.70710678f, 1e-6f);
    EXPECT_NEAR(rotation.w, 0.70710678f, 1e-6f);
    ASSERT_NE(player->GetParent(), nullptr);
    // Root lists the Player once in its source; a count of 2 would mean that loading had added the
    // child again from its m_Father.
    EXPECT_EQ(player->GetParent()->GetChildCount(), 1);
}

TEST(DataSourceLinesTest, EveryValueIsFoundOnTheLineItStartsOn)
{
    const std::string text = "{\"objects\": [\n"                           // 1
                             "  {\"id\": 1, \"fields\": {\n"                // 2
                             "    \"a\": {\"x\": 1,\n"                      // 3
                             "           \"y\": [2,\n"                      // 4
                             "                 3]},\n"                      // 5
                             "    \"b\\\"/~\": \"text, with } and ]\",\n"   // 6
                             "    \"c\": [{\"d\": true}, null]\n"           // 7
                             "  }},\n"                                      // 8
                             "  {\"id\": 2}]}\n";                           // 9
    DataSourceLines lines;
    lines.Map(text);
    const struct
    {
        const char* pointer;
        int line;
    } cases[] = {
        {"", 1},
        {"/objects", 1},
        {"/objects/0", 2},
        {"/objects/0/id", 2},
        {"/objects/0/fields/a", 3},
        {"/objects/0/fields/a/y/0", 4},
        {"/objects/0/fields/a/y/1", 5},
        // A key after a nested container, with an escaped quote, "/" and "~".
        {"/objects/0/fields/b\"~1~0", 6},
        {"/objects/0/fields/c/0/d", 7},
        {"/objects/0/fields/c/1", 7},
        {"/objects/1", 9},
        // Not in the source: the nearest value that is.
        {"/objects/0/fields/a/z", 3},
        {"/objects/1/fields/m_Name", 9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lines.LineOf(c.pointer), c.line) << c.pointer;
    // Turns a field path as messages write it into a pointer: the index in brackets and the name
    // after the dot each become a step of their own.
    EXPECT_EQ(DataSourceLines::FieldPointer("/objects/3/fields", "m_Axes[2].gravity"),
              "/objects/3/fields/m_Axes/2/gravity");
}

} // namespace
