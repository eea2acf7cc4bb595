// A scene with script components, built by the data builder and read back by
// the player's own loading: the script's managed Digest() shows every value
// the source gave (and a fresh instance's defaults for what it left out), and
// the loaded objects write the same bytes the builder wrote.

#include "DataBuilder/DataBuilder.h"
#include "DataBuilder/tests/SourceJson.h"
#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestConsole.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/serialize/PersistentManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
namespace fs = std::filesystem;
using nlohmann::json;

// The same name is the built file's name in the Data folder (BuiltPath) and the path the
// persistent manager knows it by (SceneID, UnloadStream, WriteFile), so the two uses must stay
// alike.
const char* const kSceneFile = "scriptedScene";
// The local ids in loading order. LoadScene fills m_Loaded in this order, WriteFile gets that
// list, and TearDown walks it backwards. A game object therefore has to stand before its
// components: 20 is a GameObject and 21 a Transform, so 21 is destroyed before 20.
const int kSceneObjectIDs[] = {1, 2, 10, 11, 12, 20, 21, 22};
// The MonoBehaviour of SceneTests.SceneProbe. The expected messages below spell the number out as
// "object 12", so they change together with it.
const int kProbeID = 12;

// Binary mode keeps the bytes as they are on disk, which the comparison of the built and the
// rewritten scene needs. A file that cannot be opened gives an empty string, not an error.
std::string ReadFileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Parses the file anew on each call, so a test may edit what it gets without touching another's
// copy. A missing fixture reads as empty text, on which json::parse throws.
json ReadFixture(const char* name)
{
    return json::parse(ReadFileText(std::string(VELTO_SCRIPTED_SCENE_DIR) + "/sources/" + name));
}

// A test edits or takes the fixture JSON, Build turns it into a scene file, LoadScene loads that
// file's objects into m_Loaded, and the same list is then written out again for the byte
// comparison and freed in TearDown. SceneScripts.dll is compiled first, since both the builder and
// the manager need its classes.
class ScriptedScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string output;
        // A fatal failure here keeps the test body from running, and the compiler's output is
        // shown with it.
        ASSERT_TRUE(CompileTestAssembly("SceneScripts.dll",
                                        {{"SceneScripts.cs", ReadFileText(std::string(VELTO_SCRIPTED_SCENE_DIR) +
                                                                          "/SceneScripts.cs")}},
                                        {}, &output))
            << output;
    }

    void TearDown() override
    {
        // Components before their game objects, which would take them along.
        for (auto loaded = m_Loaded.rbegin(); loaded != m_Loaded.rend(); ++loaded)
            DestroyObjectAndFree(loaded->object);
        // Null in a test that did not call StartManager. The manager goes after the loaded
        // behaviours, whose script instances live in its runtime.
        if (m_Manager != nullptr)
            DestroyObjectAndFree(m_Manager);
    }

    // Kept out of SetUp because two tests have to call Build while no manager is running.
    void StartManager()
    {
        m_Manager = CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({"SceneScripts.dll"}));
    }

    /// Writes the sources into a scratch folder and builds them into the Data folder.
    bool Build(const json& scene, const json* mainData = nullptr)
    {
        // The unnamed stream is closed at the end of the statement, so the JSON is completely on
        // disk before the builder reads the folder. Without mainData no mainData.json is written,
        // and the sources then name no script assemblies themselves.
        std::ofstream(m_Sources / "scriptedScene.json") << scene.dump(2);
        if (mainData != nullptr)
            std::ofstream(m_Sources / "mainData.json") << mainData->dump(2);
        return DataBuilder::BuildDataFolder(m_Sources.Path(), GetScriptingTestDataFolder());
    }

    std::string BuiltPath() const { return GetScriptingTestDataFolder() + "/" + kSceneFile; }

    // The instance ID the persistent manager gives to the pair of scene file and local id. It is
    // known at run time only, so expected values that hold one are put together with this call.
    int SceneID(int localID) const
    {
        return GetPersistentManager()->GetInstanceIDFromPathAndFileID(kSceneFile, localID);
    }

    /// Loads every object of the built scene; the probe behaviour.
    MonoBehaviour* LoadScene()
    {
        for (int localID : kSceneObjectIDs)
        {
            // Deref loads the object from the built file. One that fails to load is reported and
            // left out, so m_Loaded holds no null for WriteFile or TearDown to meet.
            Object* object = PPtr<Object>::Deref(SceneID(localID));
            EXPECT_NE(object, nullptr) << "object " << localID;
            if (object != nullptr)
                m_Loaded.push_back(PersistentManager::WriteObject{object, localID});
        }
        // Null when the probe did not load or is no MonoBehaviour; the caller asserts on it.
        return dynamic_cast<MonoBehaviour*>(Object::FindObjectByInstanceID(SceneID(kProbeID)));
    }

    // Calls the script's own Digest() through the Mono API. A step that fails gives a short
    // sentence in place of the digest, so the comparison with ExpectedDigest fails showing what
    // went wrong instead of crashing on a null pointer.
    static std::string Digest(MonoBehaviour& probe)
    {
        MonoObject* instance = probe.GetInstance();
        if (instance == nullptr)
            return "no instance";
        // The 0 is the number of parameters, so an overload with arguments is not taken.
        MonoMethod* method = mono_class_get_method_from_name(mono_object_get_class(instance), "Digest", 0);
        if (method == nullptr)
            return "no Digest method";
        MonoObject* exception = nullptr;
        // With an exception pointer given, Mono hands a managed exception back through it. The
        // result is of use only when that pointer stayed null, hence the check before the cast to
        // a string.
        MonoObject* result = mono_runtime_invoke(method, instance, nullptr, &exception);
        if (exception != nullptr)
            return "Digest threw";
        return ScriptingStringToStdString(reinterpret_cast<MonoString*>(result));
    }

    // Compared as one string, so the order and number format have to match the script's Digest()
    // exactly. The "untouched" entries are values the source leaves out, which must show the
    // class's own defaults. The three references at the end are printed as instance IDs.
    std::string ExpectedDigest() const
    {
        return "flag=True;untouchedFlag=True;count=-17;untouchedCount=42;ratio=0.25;precise=1.125;small=200;"
               "title=Ridge \"north\";untouchedTitle=kept;weather=Storm;numbers=3,1,4;words=alpha,beta;"
               "route=first/1/0.5,-1,second/2/2,0.25;home=camp/-1/0,0;size=1.5,2.5;position=1,-2,3.5;"
               "tint4=0.125,0.25,0.5,1;rotation=0.5,0.5,0.5,0.5;colour=1,0.5,0.25,1;area=10,20,300,150;"
               "matrix=2,5,3,4,1;curve=2,1;gradient=2,2,1,1;other=" +
               std::to_string(SceneID(20)) + ";target=" + std::to_string(SceneID(21)) +
               ";helper=" + std::to_string(SceneID(22)) + ";missing=null";
    }

    /// The scene read back: its values and the same bytes written again.
    void ExpectSceneReadsBackAndWritesTheSameBytes()
    {
        const std::string built = ReadFileText(BuiltPath());
        ASSERT_FALSE(built.empty());
        MonoBehaviour* probe = LoadScene();
        ASSERT_NE(probe, nullptr);
        ASSERT_NE(probe->GetScriptClass(), nullptr);
        EXPECT_EQ(probe->GetScriptFullClassName(), "SceneTests.SceneProbe");
        EXPECT_EQ(Digest(*probe), ExpectedDigest());

        PersistentManager& persistent = *GetPersistentManager();
        // The manager lets go of the built file before the same path name is pointed at another
        // one.
        persistent.UnloadStream(kSceneFile);
        const std::string rewritten = m_Sources / "rewritten";
        // With the remap, WriteFile still writes under the scene's own name, but the bytes land in
        // the scratch folder and the built file is not overwritten.
        persistent.SetPathRemap(kSceneFile, rewritten);
        ASSERT_TRUE(persistent.WriteFile(kSceneFile, m_Loaded));
        persistent.SetPathRemap(kSceneFile, std::string());
        // A plain truth check, so that a failure prints this sentence and not two binary files.
        EXPECT_TRUE(ReadFileText(rewritten) == built) << "the loaded scene writes other bytes than the builder's";
    }

    testsupport::TempFolder m_Sources;
    MonoManager* m_Manager = nullptr;
    // Filled by LoadScene; pairs an object with its local id, which is the form WriteFile takes.
    std::vector<PersistentManager::WriteObject> m_Loaded;
};

// The running manager already knows the assemblies, so Build gets no mainData here.
TEST_F(ScriptedScene, ABuiltSceneReadsBackWithItsScriptValuesAndWritesTheSameBytes)
{
    StartManager();
    ASSERT_TRUE(Build(ReadFixture("scriptedScene.json")));
    ExpectSceneReadsBackAndWritesTheSameBytes();
}

TEST_F(ScriptedScene, WithoutAManagerRunningTheBuilderLoadsTheAssembliesTheSourcesName)
{
    // If a manager were running, the builder could take the classes from it and the test would not
    // show that mainData.json is enough.
    ASSERT_EQ(GetMonoManagerPtr(), nullptr);
    const json mainData = ReadFixture("mainData.json");
    ASSERT_TRUE(Build(ReadFixture("scriptedScene.json"), &mainData));
    EXPECT_EQ(GetMonoManagerPtr(), nullptr) << "the builder's manager left the slot";
    StartManager();
    ExpectSceneReadsBackAndWritesTheSameBytes();
}

// Neither source of assembly names is there: StartManager is not called and Build gets no
// mainData.
TEST_F(ScriptedScene, ScriptObjectsWithoutAManagerToNameTheirAssembliesAreRefused)
{
    ScriptingConsoleCapture console;
    EXPECT_FALSE(Build(ReadFixture("scriptedScene.json")));
    EXPECT_EQ(console.CountEntries("need a MonoManager"), 1);
    EXPECT_FALSE(fs::exists(BuiltPath()));
}

TEST_F(ScriptedScene, SourcesTheScriptsLayoutDoesNotFitAreRefusedAndNothingIsWritten)
{
    struct Case
    {
        const char* what;
        int objectID;
        const char* field;
        json value;
        // Part of the message, which has to be logged exactly once.
        const char* expected;
    };
    const Case cases[] = {
        {"a field the script lacks", kProbeID, "speed", 3,
         "object 12 (MonoBehaviour SceneTests.SceneProbe): unknown field 'speed' (the class 'SceneTests.SceneProbe' "
         "has no such field)"},
        {"a member the nested class lacks", kProbeID, "home", json{{"height", 2}}, "unknown field 'home.height'"},
        {"a field of the other script", kProbeID, "strength", 1, "unknown field 'strength'"},
        {"a value of the wrong type", kProbeID, "count", "many", "count"},
        {"a script that is no script", kProbeID, "m_Script", json{{"id", 10}}, "m_Script"},
        // References a script field would read back as null.
        {"a Transform for a GameObject field", kProbeID, "other", json{{"id", 21}},
         "field 'other': object 21 of \"scriptedScene\" is a Transform, where a GameObject is expected"},
        {"a game object for a Transform field", kProbeID, "target", json{{"id", 20}},
         "field 'target': object 20 of \"scriptedScene\" is a GameObject, where a Transform is expected"},
        {"a component of another script", kProbeID, "helper", json{{"id", 12}},
         "field 'helper': object 12 of \"scriptedScene\" is a MonoBehaviour of script SceneTests.SceneProbe, where "
         "a Helper is expected"},
    };
    StartManager();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Read anew for each case, so that one case's fault does not linger in the next.
        json scene = ReadFixture("scriptedScene.json");
        // The assignment adds the field when the fixture lacks it, as with "speed", and otherwise
        // replaces its whole value: "home" becomes an object holding nothing but "height".
        SourceObject(scene, c.objectID)["fields"][c.field] = c.value;
        ScriptingConsoleCapture console;
        EXPECT_FALSE(Build(scene));
        // One entry naming the object means the fault is reported once, without follow-up errors
        // for the same component.
        EXPECT_EQ(console.CountEntries("object 12 (MonoBehaviour"), 1);
        EXPECT_EQ(console.CountEntries(c.expected), 1);
        EXPECT_FALSE(fs::exists(BuiltPath()));
    }

    // A script whose class the assemblies lack leaves no layout to build its component by.
    json scene = ReadFixture("scriptedScene.json");
    // Object 1 is the probe's MonoScript. It stays a valid object and only its class name leads
    // nowhere, so the error comes up at the component that uses it.
    SourceObject(scene, 1)["fields"]["m_ClassName"] = "NoSuchProbe";
    ScriptingConsoleCapture console;
    EXPECT_FALSE(Build(scene));
    EXPECT_EQ(console.CountEntries("the class \"SceneTests.NoSuchProbe\" of its script is not in the loaded assemblies"), 1);
    EXPECT_FALSE(fs::exists(BuiltPath()));
}
} // namespace
