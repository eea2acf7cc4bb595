// Resources, asset bundles and script objects as scripts use them, on a
// running player over a Data folder the data builder made: "resources.assets"
// holds the resources the main data's ResourceManager lists, and a "VeltoRaw"
// bundle (a game object "Hero" with its Transform, and the text asset "Note",
// its main asset) comes from the builder's bundle output. Each case starts
// the player in a process of its own.
#include "DataBuilder/DataBuilder.h"
#include "DataBuilder/DataBuilderBundle.h"
#include "Host/Foundation/HostFoundation.h"
#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/scripts/MonoScript.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestConsole.h"
#include "Runtime/Mono/tests/ScriptingTestPlayer.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/core/threads/Thread.h"
#include "Runtime/core/utilities/EngineCore.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/serialize/PersistentManager.h"
#include "Runtime/platform/ios/app/EngineEntryPoints.h"
#include "Runtime/player/components/DestroyObjectImmediately.h"
#include "Runtime/player/loop/PlayerLoop.h"
#include "Runtime/player/loop/PlayerStartup.h"
#include "Runtime/player/resources/GenericSlowGarbageCollector.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// Runs C# probes inside a started player and compares the text they return with the text expected.
// The source below is compiled into ResourceProbe.dll; its Show class turns objects, arrays and
// exceptions into short strings, so that one EXPECT_EQ checks a whole run of calls. The fixture
// prepares one data folder and one player for the suite, and the cases reach static probe methods
// through Call and CallText. Coroutine probes are attached to a game object instead, and
// PlayerLoop is stepped until their Result() is final. Some cases then look up native objects by
// instance ID or count console entries.
const char* kProbeSource = R"CS(
using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using VeltoEngine;
using Object = VeltoEngine.Object;

namespace VeltoTests
{
    public class Settings : ScriptableObject
    {
        public int value = 7;
        public static int s_Awakes;
        void Awake() { s_Awakes++; }
    }

    public class Walker : MonoBehaviour
    {
    }

    /// The script of the built-in resource file's skin object.
    public class Skin : ScriptableObject
    {
        public string label = "default";
        public override string ToString() { return "Skin:" + label; }
    }

    public static class Show
    {
        public static string One(Object o)
        {
            if (o == null)
                return "null";
            if (o is Skin)
                return o.ToString();
            TextAsset text = o as TextAsset;
            if (text != null)
                return "TextAsset:" + text.text;
            Component component = o as Component;
            if (component != null)
                return o.GetType().Name + ":" + component.gameObject.name;
            return o.GetType().Name + ":" + o.name;
        }

        public static string All(Object[] objects)
        {
            if (objects == null)
                return "null";
            List<string> parts = new List<string>();
            foreach (Object o in objects)
                parts.Add(One(o));
            return objects.GetType().GetElementType().Name + "[" + string.Join("|", parts.ToArray()) + "]";
        }

        public static string Try(Func<string> answer)
        {
            try { return answer(); }
            catch (Exception e) { return e.GetType().Name + "(" + e.Message + ")"; }
        }
    }

    public static class ResourceProbe
    {
        public static string Load(string path, string typeName)
        {
            return Show.Try(() => {
                if (typeName == "") return Show.One(Resources.Load(path));
                if (typeName == "null") return Show.One(Resources.Load(path, null));
                return Show.One(Resources.Load(path, Type.GetType(typeName)));
            });
        }

        public static string LoadGeneric(string path)
        {
            TextAsset text = Resources.Load<TextAsset>(path);
            return Show.One(text);
        }

        public static bool SameObjectAnyCase()
        {
            Object lower = Resources.Load("texts/greeting");
            return lower != null && lower == Resources.Load("TEXTS/Greeting", typeof(TextAsset));
        }

        public static string LoadAll(string path, string typeName)
        {
            return Show.Try(() => {
                if (typeName == "") return Show.All(Resources.LoadAll(path));
                if (typeName == "null") return Show.All(Resources.LoadAll(path, null));
                if (typeName == "generic") return Show.All(Resources.LoadAll<TextAsset>(path));
                return Show.All(Resources.LoadAll(path, Type.GetType(typeName)));
            });
        }

        public static string FindAll()
        {
            Resources.Load("texts/greeting");
            TextAsset[] typed = Resources.FindObjectsOfTypeAll<TextAsset>();
            Object[] untyped = Resources.FindObjectsOfTypeAll(typeof(TextAsset));
            bool found = false;
            foreach (TextAsset text in typed)
                found = found || text.text == "hello";
            return found + "," + (typed.Length == untyped.Length) + "," + typed.GetType().GetElementType().Name;
        }

        public static string Builtin(string typeName, string path)
        {
            return Show.Try(() => Show.One(Resources.GetBuiltinResource(typeName == "null" ? null : Type.GetType(typeName), path)));
        }

        public static string AtPath()
        {
            return Show.One(Resources.LoadAssetAtPath("Assets/Texts/Greeting.txt", typeof(TextAsset))) + "," +
                Show.One(Resources.LoadAssetAtPath<TextAsset>("Assets/Texts/Greeting.txt"));
        }

        static TextAsset s_Farewell;

        public static int UnloadFarewell()
        {
            s_Farewell = Resources.Load<TextAsset>("texts/farewell");
            Resources.UnloadAsset(s_Farewell);
            return s_Farewell.GetInstanceID();
        }

        /// The old reference reads the asset again, as a new load does.
        public static string ReadFarewellAgain()
        {
            TextAsset again = Resources.Load<TextAsset>("texts/farewell");
            return s_Farewell.text + "," + (again.GetInstanceID() == s_Farewell.GetInstanceID()) + "," + (again == s_Farewell);
        }

        public static string RefusedUnloads(string bundlePath)
        {
            GameObject prop = Resources.Load<GameObject>("props/prop");
            Transform transform = Resources.Load<Transform>("props/prop");
            AssetBundle bundle = AssetBundle.CreateFromFile(bundlePath);
            Resources.UnloadAsset(prop);
            Resources.UnloadAsset(transform);
            Resources.UnloadAsset(bundle);
            Resources.UnloadAsset(null);
            string alive = (prop != null) + "," + (transform != null) + "," + (bundle != null) + "," + bundle.Contains("note");
            bundle.Unload(true);
            return alive;
        }
    }

    public static class BundleProbe
    {
        public static string FromFile(string path)
        {
            AssetBundle bundle = AssetBundle.CreateFromFile(path);
            if (bundle == null)
                return "no bundle";
            string answers = string.Join(";", new string[] {
                bundle.Contains("HERO") + "," + bundle.Contains("note") + "," + bundle.Contains("nobody"),
                Show.One(bundle.mainAsset),
                Show.One(bundle.Load("Hero")),
                Show.One(bundle.Load("hero", typeof(Transform))),
                Show.One(bundle.Load("note", typeof(GameObject))),
                Show.One(bundle.Load("nobody")),
                Show.All(bundle.LoadAll()),
                Show.All(bundle.LoadAll(typeof(TextAsset))),
                Show.All(bundle.LoadAll(typeof(Transform))),
                Show.Try(() => Show.One(bundle.Load("hero", null))),
                Show.Try(() => Show.All(bundle.LoadAll(null))),
            });
            TextAsset note = (TextAsset)bundle.Load("note", typeof(TextAsset));
            bundle.Unload(false);
            // The bundle is gone; what it loaded stays usable.
            answers += ";" + (bundle == null) + "," + Show.One(note) + "," + Show.Try(() => bundle.Contains("note").ToString());
            // Its files were released: it opens again.
            AssetBundle again = AssetBundle.CreateFromFile(path);
            answers += ";" + Show.One(again != null ? again.mainAsset : null);
            again.Unload(true);
            // Cut loose by the first unload, the old asset is no object of the second bundle's.
            answers += "," + (note == null);
            return answers;
        }

        public static string FromMemoryImmediate(string path)
        {
            AssetBundle bundle = AssetBundle.CreateFromMemoryImmediate(File.ReadAllBytes(path));
            if (bundle == null)
                return "no bundle";
            Object hero = bundle.Load("hero", typeof(GameObject));
            string answers = Show.One(hero) + ";" + Show.All(bundle.LoadAll(typeof(GameObject)));
            bundle.Unload(true);
            return answers + ";" + (hero == null);
        }

        public static string BadBytes(string path)
        {
            byte[] all = File.ReadAllBytes(path);
            byte[] cut = new byte[20];
            Array.Copy(all, cut, cut.Length);
            AssetBundleCreateRequest request = AssetBundle.CreateFromMemory(cut);
            string answers = request.isDone + "," + (request.progress == 1f) + "," + (request.assetBundle == null);
            answers += ";" + (AssetBundle.CreateFromMemoryImmediate(cut) == null);
            answers += ";" + (AssetBundle.CreateFromMemory(null) == null) + "," + (AssetBundle.CreateFromMemoryImmediate(null) == null);
            answers += ";" + (AssetBundle.CreateFromFile(path + ".missing") == null);
            return answers;
        }

        public static string OpenAndCount(string path)
        {
            AssetBundle bundle = AssetBundle.CreateFromFile(path);
            if (bundle == null)
                return "no bundle";
            string count = bundle.LoadAll().Length.ToString();
            bundle.Unload(true);
            return count;
        }

        public static string UnboundRequest()
        {
            return Show.Try(() => Show.One(new AssetBundleCreateRequest().assetBundle));
        }
    }

    /// Loads in the background and notes what it saw after each wait.
    public class AsyncLoader : MonoBehaviour
    {
        public static string s_BundlePath;
        public static string s_Result = "";

        IEnumerator Start()
        {
            ResourceRequest request = Resources.LoadAsync<TextAsset>("Texts/Greeting");
            ResourceRequest missing = Resources.LoadAsync("nowhere");
            ResourceRequest untyped = Resources.LoadAsync("texts/greeting", null);
            s_Result = "waiting";
            yield return request;
            s_Result = request.isDone + "," + (request.progress == 1f) + "," + Show.One(request.asset) + ";" +
                missing.isDone + "," + Show.One(missing.asset) + ";" + Show.Try(() => Show.One(untyped.asset));

            AssetBundleCreateRequest create = AssetBundle.CreateFromMemory(File.ReadAllBytes(s_BundlePath));
            yield return create;
            AssetBundle bundle = create.assetBundle;
            if (bundle == null)
            {
                s_Result += ";no bundle";
                yield break;
            }
            AssetBundleRequest load = bundle.LoadAsync("NOTE", typeof(TextAsset));
            AssetBundleRequest early = bundle.LoadAsync("hero", typeof(Transform));
            Object before = early.asset;
            yield return load;
            yield return early;
            AssetBundleRequest again = bundle.LoadAsync("note", typeof(TextAsset));
            // The main asset's load: its asset getter looks up the empty name, which is no entry.
            AssetBundleRequest main = bundle.LoadAsync("", typeof(Object));
            s_Result += ";" + create.isDone + "," + Show.One(load.asset) + "," + (load.asset == load.asset) + "," +
                Show.One(before) + "," + (before == early.asset) + "," + again.isDone + "," + main.isDone + "," + Show.One(main.asset);
            bundle.Unload(true);
            s_Result += ",unloaded";
        }

        public static string Result() { return s_Result; }
        public static void SetBundlePath(string path) { s_BundlePath = path; }
    }

    /// Holds one text asset in a static field and one in a running coroutine's
    /// local, and drops a third; then waits for the unloading of unused assets.
    public class UnusedHolder : MonoBehaviour
    {
        static TextAsset s_Static;
        public static string s_Result = "";

        IEnumerator Start()
        {
            s_Static = Resources.Load<TextAsset>("unused/static");
            TextAsset local = Resources.Load<TextAsset>("unused/coroutine");
            Resources.Load<TextAsset>("unused/nothing");
            AsyncOperation unloading = Resources.UnloadUnusedAssets();
            s_Result = "waiting";
            yield return unloading;
            s_Result = unloading.isDone + "," + (s_Static != null ? s_Static.text : "lost") + "," +
                (local != null ? local.text : "lost");
            while (true)
                yield return null;
        }

        public static string Result() { return s_Result; }
    }

    public static class ScriptObjectProbe
    {
        public static string Create()
        {
            Settings.s_Awakes = 0;
            Settings generic = ScriptableObject.CreateInstance<Settings>();
            Settings byType = (Settings)ScriptableObject.CreateInstance(typeof(Settings));
            Settings byName = (Settings)ScriptableObject.CreateInstance("Settings");
            return generic.value + "," + byType.value + "," + (byName != null ? byName.value.ToString() : "null") + "," +
                Settings.s_Awakes + "," + (generic.GetInstanceID() != 0) + "," + (generic != byType);
        }

        public static string CreateWithNew()
        {
            Settings.s_Awakes = 0;
            Settings made = new Settings();
            made.SetDirty();
            return (made != null) + "," + (made.GetInstanceID() != 0) + "," + made.value + "," + Settings.s_Awakes;
        }

        public static string Failures()
        {
            return string.Join(",", new string[] {
                Show.One(ScriptableObject.CreateInstance((Type)null)),
                Show.One(ScriptableObject.CreateInstance("Nobody")),
                Show.One(ScriptableObject.CreateInstance("Walker")),
                Show.One(ScriptableObject.CreateInstance(typeof(Walker))),
            });
        }

        public static string DirtyAfterUnload()
        {
            Settings settings = ScriptableObject.CreateInstance<Settings>();
            Resources.UnloadAsset(settings);
            return (settings == null) + "," + Show.Try(() => { settings.SetDirty(); return "no exception"; });
        }
    }
}
)CS";

namespace fs = std::filesystem;

// Holds what the cases share: a temporary folder laid out like an installed application, with
// Data, Data/Managed and the bundle file, and the player started over it. Both are static because
// the suite's set-up runs once, before any fixture object exists. Cases may add files to the
// folder, as it holds copies and not the builder's own output.
class ScriptResourcesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Allocated by hand so that TearDownTestSuite can decide when the folder goes, which must
        // be after the player has shut down.
        s_Bundle = new testsupport::TempFolder();
        const std::string data = *s_Bundle / "Data";
        fs::copy(std::string(VELTO_SCRIPT_RESOURCES_DIR) + "/Data", data, fs::copy_options::recursive);
        fs::copy(std::string(VELTO_SCRIPT_RESOURCES_DIR) + "/scriptbundle.velto3d", *s_Bundle / "scriptbundle.velto3d");
        // The copy that follows does not create missing parent folders.
        fs::create_directories(data + "/Managed");
        fs::copy(std::string(VELTO_MANAGED_DIR) + "/VeltoEngine.dll", data + "/Managed/VeltoEngine.dll");
        // The sandbox is only named here, not created; the case that puts files into it makes the
        // directory first. These two roots are the places from which AssetBundle.CreateFromFile
        // agrees to open a file.
        HostFoundation::SetSandboxRoot(*s_Bundle / "sandbox");
        HostFoundation::SetBundlePath(s_Bundle->Path());
        // The data folder is chosen before the compile and the player start, and
        // BuildBuiltinResourceFile later asks for it again to put its file beside the others.
        UseScriptingTestDataFolder(data);
        // The assembly name is repeated in the built-in file's m_AssemblyName and in the type name
        // "VeltoTests.Skin, ResourceProbe", so renaming it here means changing those too.
        ASSERT_TRUE(CompileTestAssembly("ResourceProbe.dll", {{"ResourceProbe.cs", kProbeSource}}));

        // The probe assembly must already be compiled, since the player is started with its name
        // in the list of script assemblies.
        s_Manager = StartTestPlayerWithScripts(s_Bundle->Path(), {"ResourceProbe.dll"});
        ASSERT_NE(s_Manager, nullptr);
    }
    static void TearDownTestSuite()
    {
        // The order runs against the set-up: the script manager first, then the player, and last
        // the folder they were started over.
        DestroyObjectAndFree(s_Manager);
        PlayerCleanup(true, true);
        delete s_Bundle;
    }

    // This copy lies inside the folder given to SetBundlePath, which is why CreateFromFile opens
    // it; the same bytes elsewhere are refused.
    static std::string BundlePath() { return *s_Bundle / "scriptbundle.velto3d"; }

    // Each entry of arguments is one C# parameter. The probes called here take strings only, and a
    // managed string goes in as the reference itself, not as the address of a variable as an int
    // would. The vector is taken by value so that data() gives a writable void** for the call.
    static MonoObject* Call(const char* className, const char* method, std::vector<void*> arguments = {})
    {
        return InvokeStaticTestMethod(FindTestClass("VeltoTests", className), method, arguments.data());
    }
    static std::string CallText(const char* className, const char* method, std::vector<void*> arguments = {})
    {
        // The cast holds only for probe methods declared to return string; one that returns bool
        // or int gives a boxed value, for which CallBool and UnboxInt are there.
        return ScriptingStringToStdString(reinterpret_cast<MonoString*>(Call(className, method, arguments)));
    }
    static bool CallBool(const char* className, const char* method)
    {
        MonoObject* result = Call(className, method);
        // A managed bool comes back boxed, so the byte is read out of the object. A null result
        // counts as false and makes the EXPECT_TRUE fail instead of crashing.
        return result != nullptr && *static_cast<MonoBoolean*>(mono_object_unbox(result)) != 0;
    }
    static MonoString* Text(const std::string& text) { return CreateScriptingString(text.c_str()); }

    /// A game object carrying the script class; its Start runs at the next frame.
    static GameObject* AttachScript(const char* className)
    {
        // The holder takes the class name as its own name. The caller has to destroy it: the
        // coroutine of UnusedHolder loops for ever and would otherwise go on running after its
        // case.
        GameObject* holder = CreateGameObjectWithTransform(className);
        MonoBehaviour* behaviour = ProduceObject<MonoBehaviour>();
        behaviour->SetScriptByClass(FindTestClass("VeltoTests", className));
        holder->AddComponentInternal(*behaviour);
        return holder;
    }

    /// Runs frames while the script's Result() is empty or "waiting" (a few seconds at most).
    static std::string StepUntilFinalResult(const char* className)
    {
        std::string result = CallText(className, "Result");
        // At 3000 steps with a sleep of a millisecond each, a load that never finishes costs about
        // three seconds. The last text, perhaps still "waiting", is returned then, so the case
        // fails on its comparison and does not hang.
        for (int step = 0; step < 3000 && (result.empty() || result == "waiting"); ++step)
        {
            PlayerLoop();
            // The sleep leaves time for work done off the main thread between two frames.
            Thread::Sleep(0.001);
            result = CallText(className, "Result");
        }
        return result;
    }

    static int ResourceID(int pathID)
    {
        // Turns a path ID inside resources.assets into the instance ID the running player uses for
        // that object. The ID can be had even while the object is not in memory, so a case can
        // pass it to Object::FindObjectByInstanceID and expect null for something unloaded.
        return GetPersistentManager()->GetInstanceIDFromPathAndFileID("resources.assets", pathID);
    }

    // Owned by the suite: made in SetUpTestSuite, deleted in TearDownTestSuite. Cases use it for
    // the paths of files they add.
    static testsupport::TempFolder* s_Bundle;
    static MonoManager* s_Manager;
};
testsupport::TempFolder* ScriptResourcesTest::s_Bundle = nullptr;
MonoManager* ScriptResourcesTest::s_Manager = nullptr;

TEST_F(ScriptResourcesTest, LoadFindsTheFirstEntryOfThePathThatIsOfTheType)
{
    struct Case
    {
        const char* path;
        // Chooses the overload in the probe's Load: "null" passes a null Type, and a type name
        // goes through Type.GetType. The name carries its assembly after the comma, because
        // GetType otherwise searches only the calling assembly and the core library.
        const char* type;
        // In the form Show.One writes: a text asset shows its content, a component its class and
        // its game object's name, other objects their class and own name. Show.Try adds an
        // exception as its type with the message in parentheses, so the inner "(null)" of the last
        // row is the message itself.
        const char* expected;
    } cases[] = {
        {"texts/greeting", "", "TextAsset:hello"},
        {"Texts/GREETING", "VeltoEngine.TextAsset, VeltoEngine", "TextAsset:hello"},
        // A game object answers for its components.
        {"props/prop", "VeltoEngine.Transform, VeltoEngine", "Transform:Prop"},
        {"props/prop", "VeltoEngine.GameObject, VeltoEngine", "GameObject:Prop"},
        {"props/prop", "VeltoEngine.TextAsset, VeltoEngine", "null"},
        // Two resources under one path: the one of the type, never another.
        {"mixed", "VeltoEngine.TextAsset, VeltoEngine", "TextAsset:mixed text"},
        {"mixed", "", "GameObject:Mixed"},
        {"mixed", "VeltoEngine.AssetBundle, VeltoEngine", "null"},
        {"nowhere", "", "null"},
        {"texts", "", "null"},
        {"texts/greeting", "null", "NullReferenceException((null))"},
    };
    // Each row is a separate call into the same player, so objects loaded by earlier rows are
    // still in memory for later ones.
    for (const Case& c : cases)
        EXPECT_EQ(CallText("ResourceProbe", "Load", {Text(c.path), Text(c.type)}), c.expected) << c.path << " " << c.type;
    EXPECT_EQ(CallText("ResourceProbe", "LoadGeneric", {Text("texts/greeting")}), "TextAsset:hello");
    // The path exists but holds a game object, so the generic form answers null for a text asset
    // and throws nothing.
    EXPECT_EQ(CallText("ResourceProbe", "LoadGeneric", {Text("props/prop")}), "null");
    // The probe loads the greeting twice, with different case and once with a type, and compares
    // the references: a second load must find the first object and not make a copy.
    EXPECT_TRUE(CallBool("ResourceProbe", "SameObjectAnyCase"));
    // The dependency table's entry came along with the greeting.
    EXPECT_NE(Object::FindObjectByInstanceID(ResourceID(2)), nullptr);
}

TEST_F(ScriptResourcesTest, LoadAllSelectsThePathAndTheFoldersBelowIt)
{
    struct Case
    {
        // A path selects an entry of that name and the entries below it as a folder. "a" finds a
        // and a/b but not the resource ab, and with a slash at the end a itself drops out as well.
        const char* path;
        // "generic" calls LoadAll<TextAsset>, whose array has TextAsset elements. The overloads
        // that take a Type return an Object[] even when the type narrows the content, which is why
        // the expected texts differ before the bracket.
        const char* type;
        // Show.All puts the array's element type before the bracket, so "TextAsset[]" is an empty
        // array, while a null one would read "null". The entries follow the order of their paths:
        // "bye" is texts/farewell and comes before "hello", texts/greeting.
        const char* expected;
    } cases[] = {
        {"a", "", "Object[TextAsset:a|TextAsset:a/b]"},
        {"A/", "", "Object[TextAsset:a/b]"},
        {"a", "generic", "TextAsset[TextAsset:a|TextAsset:a/b]"},
        {"texts", "VeltoEngine.TextAsset, VeltoEngine", "Object[TextAsset:bye|TextAsset:hello]"},
        // A game object alone: its component is not listed beside it.
        {"props", "", "Object[GameObject:Prop]"},
        {"props", "VeltoEngine.Transform, VeltoEngine", "Object[Transform:Prop]"},
        {"nowhere", "generic", "TextAsset[]"},
        {"a", "null", "NullReferenceException((null))"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CallText("ResourceProbe", "LoadAll", {Text(c.path), Text(c.type)}), c.expected) << c.path << " " << c.type;
    const std::string everything = CallText("ResourceProbe", "LoadAll", {Text(""), Text("VeltoEngine.TextAsset, VeltoEngine")});
    // Nine text assets in path order. The text "ab" appears here, which shows that the resource
    // exists and that its absence from the "a" rows is the folder rule at work. Of the two entries
    // named mixed only the text remains, since the type filter drops the game object.
    EXPECT_EQ(everything, "Object[TextAsset:a|TextAsset:a/b|TextAsset:ab|TextAsset:mixed text|TextAsset:bye|TextAsset:hello|"
                          "TextAsset:held by a coroutine|TextAsset:held by nothing|TextAsset:held by a static field]");
}

TEST_F(ScriptResourcesTest, FindObjectsOfTypeAllAndTheEditorOnlyLookup)
{
    // The probe loads the greeting first so that there is a text asset in memory to find. The
    // three parts say that "hello" was among the results, that the generic and the Type overload
    // found equally many, and that the generic array is a TextAsset[].
    EXPECT_EQ(CallText("ResourceProbe", "FindAll"), "True,True,TextAsset");
    // LoadAssetAtPath reads project assets, which a player does not have, so both overloads give
    // null.
    EXPECT_EQ(CallText("ResourceProbe", "AtPath"), "null,null");
}

/// The built-in resource file, made by the data builder over the running
/// runtime: a skin script object at the file ID the built-in table gives
/// "GameSkin/GameSkin.guiskin", and its script.
void BuildBuiltinResourceFile()
{
    // Object 11000 points to its class through m_Script, which names object 500, the MonoScript
    // for VeltoTests.Skin. "label" is a field of the script itself; its C# default is "default",
    // so "Skin:built-in" in the answers proves that the value came from this file.
    const char* source = R"JSON({
      "file": "velto default resources",
      "objects": [
        {"id": 500, "class": "MonoScript", "fields": {
          "m_Name": "Skin", "m_ClassName": "Skin", "m_Namespace": "VeltoTests", "m_AssemblyName": "ResourceProbe.dll"
        }},
        {"id": 11000, "class": "MonoBehaviour", "fields": {
          "m_Name": "GameSkin", "m_Enabled": true, "m_Script": {"id": 500}, "label": "built-in"
        }}
      ]
    })JSON";
    testsupport::TempFolder sources;
    // The stream is a temporary and closes at the end of the statement, so the JSON is complete on
    // disk before the builder reads it.
    std::ofstream(sources / "builtin.json") << source;
    // The output goes into the data folder the player is already using. A failed ASSERT leaves
    // only this helper; the case that called it goes on to its lookups.
    ASSERT_TRUE(DataBuilder::BuildDataFolder(sources.Path(), GetScriptingTestDataFolder()));
}

TEST_F(ScriptResourcesTest, GetBuiltinResourceAnswersOnlyAnObjectOfTheRequestedType)
{
    // The file has to be there before the first lookup of a built-in name.
    BuildBuiltinResourceFile();
    ScriptingConsoleCapture console;
    struct Case
    {
        // The same object is asked for as its base class, as its own class and as an unrelated
        // one, so only the type decides between the object and null.
        const char* type;
        const char* expected;
    } cases[] = {
        {"VeltoEngine.ScriptableObject, VeltoEngine", "Skin:built-in"},
        {"VeltoTests.Skin, ResourceProbe", "Skin:built-in"},
        // Found as a script behaviour, but a skin is no MonoBehaviour.
        {"VeltoEngine.MonoBehaviour, VeltoEngine", "null"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CallText("ResourceProbe", "Builtin", {Text(c.type), Text("GameSkin/GameSkin.guiskin")}), c.expected)
            << c.type;
    // A type that does not fit is a quiet null; only a name that cannot be found is reported.
    EXPECT_EQ(console.CountErrors(), 0);
}

TEST_F(ScriptResourcesTest, GetBuiltinResourceChecksItsArgumentsAndReportsUnknownNames)
{
    ScriptingConsoleCapture console;
    // The name plays no part here: a null type throws, where an unfitting type would give null.
    EXPECT_EQ(CallText("ResourceProbe", "Builtin", {Text("null"), Text("Arial.ttf")}), "NullReferenceException((null))");
    EXPECT_EQ(CallText("ResourceProbe", "Builtin", {Text("VeltoEngine.TextAsset, VeltoEngine"), Text("")}),
              "ArgumentException(Invalid path)");
    EXPECT_EQ(CallText("ResourceProbe", "Builtin", {Text("VeltoEngine.TextAsset, VeltoEngine"), Text("Nowhere.txt")}),
              "null");
    // An unknown name gives null to the script and exactly one console entry. The two calls before
    // it answer with an exception instead.
    EXPECT_EQ(console.CountEntries("The resource Nowhere.txt could not be loaded from the resource file!"), 1);
}

TEST_F(ScriptResourcesTest, UnloadAssetFreesAnAssetThatLoadsAgainFromItsFile)
{
    // The probe reads the ID after the unload, so the managed reference still knows its instance
    // ID although the native object has gone.
    const int instanceID = UnboxInt(Call("ResourceProbe", "UnloadFarewell"));
    // Path ID 2 is texts/farewell. The match shows that the asset kept the ID that belongs to its
    // place in the file, which is what lets it be found again.
    ASSERT_EQ(instanceID, ResourceID(2));
    EXPECT_EQ(Object::FindObjectByInstanceID(instanceID), nullptr) << "freed at once";
    // The probe loads the asset anew and then reads through the old reference. It gets "bye", and
    // both references have the same ID and compare equal.
    EXPECT_EQ(CallText("ResourceProbe", "ReadFarewellAgain"), "bye,True,True");
    EXPECT_NE(Object::FindObjectByInstanceID(instanceID), nullptr);
}

TEST_F(ScriptResourcesTest, UnloadAssetRefusesGameObjectsComponentsAndBundles)
{
    ScriptingConsoleCapture console;
    // The four answers say that the game object, its Transform and the bundle survived and that
    // the bundle still lists "note". The probe unloads the bundle itself before it returns, so
    // later cases can open the file.
    EXPECT_EQ(CallText("ResourceProbe", "RefusedUnloads", {Text(BundlePath())}), "True,True,True,True");
    // Four calls but three entries: UnloadAsset(null) is ignored without a word.
    EXPECT_EQ(console.CountEntries("UnloadAsset may only be used on individual assets"), 3);
}

TEST_F(ScriptResourcesTest, AResourceAndABundleAssetLoadAsynchronouslyInACoroutine)
{
    // Start reads the path from a static field after its first wait, so it has to be set before
    // any frame runs.
    Call("AsyncLoader", "SetBundlePath", {Text(BundlePath())});
    GameObject* holder = AttachScript("AsyncLoader");
    // The first wait ends with a partial result; the bundle part follows.
    std::string result = StepUntilFinalResult("AsyncLoader");
    // The script adds to its result as it goes, so this loop waits for one of the two endings:
    // ",unloaded" when everything was read, "no bundle" when the bundle could not be made. Should
    // the coroutine stop on an exception, neither appears and the step limit ends the wait.
    for (int step = 0; step < 3000 && result.find("unloaded") == std::string::npos &&
                       result.find("no bundle") == std::string::npos;
         ++step)
    {
        PlayerLoop();
        Thread::Sleep(0.001);
        result = CallText("AsyncLoader", "Result");
    }
    // Before the first bundle part: a finished request, a missing resource that is done with a
    // null asset, and a null type that throws only when the asset is read, not at LoadAsync. In
    // the bundle part "Transform:Hero" comes from reading early.asset before any wait, and the
    // True after it says that the finished request gives the same object. The next two Trues are
    // requests that are done without being waited for.
    EXPECT_EQ(result, "True,True,TextAsset:hello;True,null;NullReferenceException((null))"
                      ";True,TextAsset:from the bundle,True,Transform:Hero,True,True,True,null,unloaded");
    // Removes the script's game object so that nothing of this case runs in the frames of a later
    // one.
    DestroyObjectImmediately(holder, true);
}

TEST_F(ScriptResourcesTest, ABundleFileIsListedLoadedAndUnloaded)
{
    // Semicolons separate the steps of the probe. LoadAll lists Hero's Transform beside the game
    // object, unlike Resources.LoadAll, which gives the game object alone. After Unload(false) the
    // note keeps its text while Contains throws with an empty message, which tells a destroyed
    // bundle from a null argument with its "(null)". The closing False says that the old note
    // outlived Unload(true) of the second bundle opened from the same file.
    EXPECT_EQ(CallText("BundleProbe", "FromFile", {Text(BundlePath())}),
              "True,True,False;TextAsset:from the bundle;GameObject:Hero;Transform:Hero;null;null;"
              "Object[GameObject:Hero|Transform:Hero|TextAsset:from the bundle];Object[TextAsset:from the bundle];"
              "Object[Transform:Hero];NullReferenceException((null));NullReferenceException((null));"
              "True,TextAsset:from the bundle,NullReferenceException();TextAsset:from the bundle,False");
}

TEST_F(ScriptResourcesTest, TheBundleBuilderWantsAFileWithABundleNameAndWritesNothingWithout)
{
    testsupport::TempFolder sources;
    std::ofstream(sources / "assets.json")
        << R"({"file": "plain.assets", "objects": [{"id": 1, "class": "TextAsset", "fields": {"m_Script": "x"}}]})";
    // The output lies inside the application's bundle folder, because the player is to open it at
    // the end of the case.
    const std::string bundle = *s_Bundle / "out/plain.velto3d";
    ScriptingConsoleCapture console;
    EXPECT_FALSE(BuildAssetBundle(sources.Path(), bundle));
    // The refusal has a reason in the console, so a caller who sees only false can learn why.
    EXPECT_EQ(console.CountEntries("no source makes a bundle file"), 1);
    // Neither the bundle nor the ".files" path beside it may remain after a refusal, or a later
    // step could take a leftover for a result.
    EXPECT_FALSE(fs::exists(bundle));
    EXPECT_FALSE(fs::exists(bundle + ".files"));

    // Renamed as a bundle's file it packs, and the player opens it.
    std::ofstream(sources / "assets.json") << R"({"file": "CustomAssetBundle-plain", "objects": [
        {"id": 1, "class": "TextAsset", "fields": {"m_Script": "x"}},
        {"id": 2, "class": "AssetBundle", "fields": {"m_PreloadTable": [{"id": 1}],
          "m_Container": [{"first": "x", "second": {"preloadIndex": 0, "preloadSize": 1, "asset": {"id": 1}}}]}}]})";
    // The second source replaces the first under the same name. Its container entry "x" has
    // preloadIndex 0 and preloadSize 1, which covers the single entry of m_PreloadTable, the text
    // asset with id 1.
    ASSERT_TRUE(BuildAssetBundle(sources.Path(), bundle));
    // LoadAll counts the one asset in the container; the AssetBundle object in the same file is
    // not part of the count.
    EXPECT_EQ(CallText("BundleProbe", "OpenAndCount", {Text(bundle)}), "1");
}

TEST_F(ScriptResourcesTest, ABundleFileOutsideTheBundleAndTheSandboxIsNotOpened)
{
    testsupport::TempFolder elsewhere;
    // A whole, valid bundle outside both roots, so that a refusal can only come from where it lies
    // and not from its content.
    const std::string copy = elsewhere / "scriptbundle.velto3d";
    fs::copy(BundlePath(), copy);
    const std::string sandbox = *s_Bundle / "sandbox";
    fs::create_directories(sandbox);
    const std::string link = sandbox + "/linked.velto3d";
    // create_symlink throws if the name is taken, while remove just returns false when there is
    // nothing to remove.
    fs::remove(link);
    fs::create_symlink(copy, link);
    // Two paths lie plainly outside. The other two begin inside the application's folders and lead
    // out: the third climbs from Data with ".." to the neighbouring temporary folder, and the last
    // is a link in the sandbox whose target is the outside copy. Only the resolved path tells them
    // from an allowed one.
    const std::string ways[] = {
        "/etc/passwd",
        copy,
        *s_Bundle / "Data/../../" + fs::path(copy).parent_path().filename().string() + "/scriptbundle.velto3d",
        link,
    };
    for (const std::string& path : ways)
    {
        // A new capture for each path, so that the count of 1 belongs to this path alone.
        ScriptingConsoleCapture console;
        EXPECT_EQ(CallText("BundleProbe", "OpenAndCount", {Text(path)}), "no bundle") << path;
        // The message quotes the path as the script gave it, not the place it resolves to.
        EXPECT_EQ(console.CountEntries("AssetBundle.CreateFromFile: '" + path +
                                       "' lies outside the application's bundle and sandbox; it is not opened"),
                  1)
            << path;
    }
    // The same bytes inside the sandbox open.
    const std::string inside = sandbox + "/copied.velto3d";
    fs::copy(copy, inside, fs::copy_options::overwrite_existing);
    // The answer is compared with that of the original bundle, so the expectation stays right if
    // the bundle's content changes.
    EXPECT_EQ(CallText("BundleProbe", "OpenAndCount", {Text(inside)}), CallText("BundleProbe", "OpenAndCount", {Text(BundlePath())}));
}

TEST_F(ScriptResourcesTest, ABundleBuiltFromBytesAtOnceUnloadsWithItsObjects)
{
    // The final True is hero == null after Unload(true), which destroys the loaded objects along
    // with the bundle.
    EXPECT_EQ(CallText("BundleProbe", "FromMemoryImmediate", {Text(BundlePath())}),
              "GameObject:Hero;Object[GameObject:Hero];True");
}

TEST_F(ScriptResourcesTest, TruncatedBytesAreReportedAndGiveNoBundle)
{
    ScriptingConsoleCapture console;
    // The probe cuts the file to its first 20 bytes. The asynchronous form still returns a
    // request, already done with progress 1 and no bundle, while the immediate form returns null.
    // Null bytes give null from both, not a request, and so does a path with no file.
    EXPECT_EQ(CallText("BundleProbe", "BadBytes", {Text(BundlePath())}), "True,True,True;True;True,True;True");
    // One entry from the asynchronous call and one from the immediate call on the same 20 bytes.
    EXPECT_EQ(console.CountEntries("Asset bundle is incomplete"), 2) << "null bytes and a missing file say nothing";
    EXPECT_EQ(console.CountErrors(), 2);
    // A request made with new belongs to no load, so reading its bundle throws, here with the
    // message "GetRef".
    EXPECT_EQ(CallText("BundleProbe", "UnboundRequest"), "NullReferenceException(GetRef)");
}

TEST_F(ScriptResourcesTest, UnloadUnusedAssetsKeepsWhatAStaticAndACoroutineHold)
{
    GameObject* holder = AttachScript("UnusedHolder");
    // The coroutine's local survives because the compiler keeps it as a field of the iterator
    // object, which the running coroutine holds. The probe therefore loops on after its result, so
    // that the local is still held while the checks below run.
    EXPECT_EQ(StepUntilFinalResult("UnusedHolder"), "True,held by a static field,held by a coroutine");
    EXPECT_NE(Object::FindObjectByInstanceID(ResourceID(11)), nullptr);
    EXPECT_NE(Object::FindObjectByInstanceID(ResourceID(12)), nullptr);
    // The probe loaded this asset and kept no reference to it, so the native object must be gone.
    // The two before it are the held ones, checked here natively because reading them from a
    // script could load them again.
    EXPECT_EQ(Object::FindObjectByInstanceID(ResourceID(13)), nullptr);
    // Ends the endless coroutine together with its game object.
    DestroyObjectImmediately(holder, true);
}

TEST_F(ScriptResourcesTest, ScriptObjectsComeFromATypeOrAClassName)
{
    // Creation by class name looks for a script of that name, so both classes get a MonoScript
    // first. Walker needs one too: without it the probe would get the answer for an unknown name
    // and not the one for a wrong base class.
    ASSERT_NE(CreateMonoScriptForClass(FindTestClass("VeltoTests", "Settings")), nullptr);
    ASSERT_NE(CreateMonoScriptForClass(FindTestClass("VeltoTests", "Walker")), nullptr);
    ScriptingConsoleCapture console;
    // Three sevens for the field's initial value through the generic, the Type and the name
    // overload, then 3 because Awake ran once for each. The last two say that the object has an ID
    // and that two creations are distinct objects.
    EXPECT_EQ(CallText("ScriptObjectProbe", "Create"), "7,7,7,3,True,True");
    EXPECT_EQ(console.CountEntries("must be instantiated"), 0);
    EXPECT_EQ(console.CountErrors(), 0);

    // The four attempts are a null type, an unknown name, and Walker by name and by type. Each
    // gives null and no exception.
    EXPECT_EQ(CallText("ScriptObjectProbe", "Failures"), "null,null,null,null");
    EXPECT_EQ(console.CountEntries("Instance of Nobody couldn't be created because there is no script with that name."), 1);
    // Twice because Walker, a MonoBehaviour, is tried once by name and once by type.
    EXPECT_EQ(console.CountEntries("Instance of Walker couldn't be created. The the script class needs to derive from "
                                   "ScriptableObject."),
              2);
    // The capture covers the successful creations as well, which were checked above to report
    // nothing: one entry for Nobody and two for Walker make 3.
    EXPECT_EQ(console.CountErrors(), 3) << "a null type says nothing";
}

TEST_F(ScriptResourcesTest, AScriptObjectMadeWithNewIsWarnedAboutAndStillWorks)
{
    ScriptingConsoleCapture console;
    // Even without CreateInstance the object gets an instance ID, its field value and one Awake,
    // and SetDirty works on it.
    EXPECT_EQ(CallText("ScriptObjectProbe", "CreateWithNew"), "True,True,7,1");
    EXPECT_EQ(console.CountEntries("VeltoTests.Settings must be instantiated using the ScriptableObject.CreateInstance "
                                   "method instead of new Settings."),
              1);
    // A script object made at run time has no file to be read from again, so after UnloadAsset the
    // reference equals null for good and SetDirty throws. The farewell text, which comes from
    // resources.assets, can be loaded again after the same call.
    EXPECT_EQ(CallText("ScriptObjectProbe", "DirtyAfterUnload"), "True,NullReferenceException()");
}
} // namespace

int main(int argc, char** argv)
{
    // The engine core has to be up before the suite's set-up starts a player, so it is initialised
    // here once for the process, ahead of the tests.
    InitializeEngineCore();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
