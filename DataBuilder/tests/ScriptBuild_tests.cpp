// The scripts of a source folder: compiled by the builder into the Data
// folder's Managed folder, or, when they do not compile, refused with the
// compiler's own message and nothing written; a build that fails after the
// compile puts Managed back as it was.

#include "DataBuilder/ChildProgram.h"
#include "DataBuilder/DataBuilder.h"
#include "DataBuilder/tests/DataBuilderTestSupport.h"

#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/PathNameUtility.h"

namespace
{
const char kMainData[] = R"({"objects": [
    {"id": 1, "class": "PlayerSettings"}, {"id": 2, "class": "InputManager"},
    {"id": 3, "class": "BuildSettings"}, {"id": 4, "class": "GraphicsSettings"},
    {"id": 5, "class": "QualitySettings"}]})";

/// A script class whose name shows in the assembly's metadata.
std::string Script(const std::string& className, const std::string& body = std::string())
{
    return "using VeltoEngine;\nnamespace Built\n{\n    public class " + className +
           " : MonoBehaviour\n    {\n        public int count = 3;\n" + body + "    }\n}\n";
}

class ScriptBuildTest : public DataBuilderTest
{
protected:
    std::string Sources() const { return PathOf("sources"); }
    std::string Data() const { return PathOf("Data"); }
    std::string Managed(const std::string& name) const { return JoinPath(JoinPath(Data(), "Managed"), name); }

    bool Build()
    {
        BuildLogCapture log;
        const bool built = DataBuilder::BuildDataFolder(Sources(), Data());
        m_Log = log.Dump();
        m_Errors = log.Errors();
        return built;
    }

    /// Whether the assembly's metadata holds the class name.
    bool AssemblyNames(const std::string& className) const
    {
        return ReadText(Managed("Assembly-CSharp.dll")).find(className) != std::string::npos;
    }

    std::string m_Log;
    std::vector<std::string> m_Errors;
};

TEST_F(ScriptBuildTest, AScriptThatDoesNotCompileStopsTheBuildWithTheCompilersMessageAndTheFixedOneIsBuilt)
{
    WriteText(JoinPath(Sources(), "mainData.json"), kMainData);
    WriteText(JoinPath(Sources(), "Scripts/Game/Broken.cs"), Script("Broken", "        int missing = ;\n"));

    EXPECT_FALSE(Build());
    // mcs's own line, with the script's path, line and column, then the builder's.
    EXPECT_NE(m_Log.find("Broken.cs(7,22): error CS1525: Unexpected symbol `;'"), std::string::npos) << m_Log;
    ASSERT_EQ(m_Errors.size(), 2u) << m_Log;
    EXPECT_NE(m_Errors[1].find(Sources() + ": the scripts do not compile"), std::string::npos) << m_Log;
    EXPECT_FALSE(DirectoryExists(Data()));

    // Fixed, and renamed: the next build holds the new class, beside the engine module.
    RemovePath(JoinPath(Sources(), "Scripts/Game/Broken.cs"));
    WriteText(JoinPath(Sources(), "Scripts/Game/Fixed.cs"), Script("FixedBehaviour"));
    ASSERT_TRUE(Build()) << m_Log;
    EXPECT_TRUE(AssemblyNames("FixedBehaviour"));
    EXPECT_FALSE(AssemblyNames("Broken"));
    EXPECT_EQ(ReadText(Managed("VeltoEngine.dll")), ReadText(JoinPath(VELTO_MANAGED_DIR, "VeltoEngine.dll")));
    EXPECT_TRUE(FileExists(JoinPath(Data(), "mainData")));
}

TEST_F(ScriptBuildTest, ABuildThatFailsAfterTheCompilePutsManagedBack)
{
    WriteText(JoinPath(Sources(), "mainData.json"), kMainData);
    WriteText(JoinPath(Sources(), "First.cs"), Script("FirstBehaviour"));
    ASSERT_TRUE(Build()) << m_Log;
    const std::string before = ReadText(Managed("Assembly-CSharp.dll"));

    WriteText(JoinPath(Sources(), "First.cs"), Script("SecondBehaviour"));
    WriteText(JoinPath(Sources(), "mainData.json"), R"({"objects": [{"id": 1, "class": "Teapot"}]})");
    EXPECT_FALSE(Build());
    EXPECT_EQ(ReadText(Managed("Assembly-CSharp.dll")), before);
    EXPECT_TRUE(AssemblyNames("FirstBehaviour"));
}

TEST_F(ScriptBuildTest, TheScriptsGoIntoTheOneAssemblyTheMonoScriptsName)
{
    WriteText(JoinPath(Sources(), "mainData.json"), R"({"objects": [
        {"id": 1, "class": "PlayerSettings"}, {"id": 2, "class": "InputManager"},
        {"id": 3, "class": "BuildSettings"}, {"id": 4, "class": "GraphicsSettings"},
        {"id": 5, "class": "QualitySettings"},
        {"id": 6, "class": "MonoManager", "fields": {
            "m_AssemblyNames": ["VeltoEngine.dll", "VeltoEditor.dll", "Game.dll"]}}]})");
    WriteText(JoinPath(Sources(), "Named.cs"), Script("NamedBehaviour"));
    // A class name may be spelled with escapes, as JSON allows.
    const struct
    {
        const char* assemblies;
        const char* scriptClass;
        bool builds;
        const char* expected;
    } cases[] = {
        {R"("Game.dll")", "MonoScript", true, "Game.dll"},
        {R"("Game.dll", "Other.dll")", "MonoScript", false,
         "the scripts of a folder build into one assembly, but the MonoScripts name \"Game.dll\", \"Other.dll\""},
        {R"("Game.dll", "Other.dll")", R"(Mono\u0053cript)", false,
         "the scripts of a folder build into one assembly, but the MonoScripts name \"Game.dll\", \"Other.dll\""},
        {R"("../Game.dll")", "MonoScript", false,
         "the MonoScripts name the assembly \"../Game.dll\", which is not a plain file name"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.assemblies) + " " + c.scriptClass);
        std::string shared = R"({"file": "sharedassets0.assets", "objects": [)";
        int id = 1;
        for (const std::string& name : {std::string("Game.dll"), std::string("Other.dll"), std::string("../Game.dll")})
        {
            if (std::string(c.assemblies).find("\"" + name + "\"") == std::string::npos)
                continue;
            shared += std::string(id > 1 ? "," : "") + R"({"id": )" + std::to_string(id) +
                      R"(, "class": ")" + c.scriptClass + R"(", "fields": {"m_ClassName": "NamedBehaviour", )" +
                      R"("m_Namespace": "Built", "m_AssemblyName": ")" + name + R"("}})";
            ++id;
        }
        WriteText(JoinPath(Sources(), "sharedassets0.json"), shared + "]}");
        RemovePath(Data());
        EXPECT_EQ(Build(), c.builds) << m_Log;
        if (c.builds)
            EXPECT_NE(ReadText(Managed(c.expected)).find("NamedBehaviour"), std::string::npos);
        else
        {
            EXPECT_NE(m_Log.find(c.expected), std::string::npos) << m_Log;
            EXPECT_FALSE(DirectoryExists(Data()));
        }
    }
}

TEST_F(ScriptBuildTest, TheKitAssembliesGoIntoManagedAndTheScriptsCompileAgainstThem)
{
    WriteText(JoinPath(Sources(), "mainData.json"), kMainData);
    WriteText(JoinPath(Sources(), "Eased.cs"),
              Script("EasedBehaviour", "        public float value = EaseEntry.Get(EaseKind.QuadraticOut).ease(1, 0, 1, 2, 0, 0);\n"));
    // A Managed folder holding another copy of the kit gets the build's.
    WriteText(Managed("Twine.dll"), "an older kit");
    ASSERT_TRUE(Build()) << m_Log;
    for (const char* name : {"Twine.dll", "Twine.dll.mdb"})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadText(Managed(name)), ReadText(JoinPath(VELTO_MANAGED_DIR, name)));
    }
    EXPECT_TRUE(AssemblyNames("EasedBehaviour"));
}

TEST_F(ScriptBuildTest, AMonoScriptNamingAKitNamesAPrebuiltAssembly)
{
    WriteText(JoinPath(Sources(), "mainData.json"), R"({"objects": [
        {"id": 1, "class": "PlayerSettings"}, {"id": 2, "class": "InputManager"},
        {"id": 3, "class": "BuildSettings"}, {"id": 4, "class": "GraphicsSettings"},
        {"id": 5, "class": "QualitySettings"},
        {"id": 6, "class": "MonoManager", "fields": {
            "m_AssemblyNames": ["VeltoEngine.dll", "VeltoEditor.dll", "Assembly-CSharp.dll", "Twine.dll"]}}]})");
    const std::string kitScript =
        R"({"id": 1, "class": "MonoScript", "fields": {"m_Name": "EaseEntry", "m_ClassName": "EaseEntry", )"
        R"("m_Namespace": "", "m_AssemblyName": "Twine.dll"}})";
    const std::string ownScript =
        R"({"id": 2, "class": "MonoScript", "fields": {"m_Name": "Own", "m_ClassName": "OwnBehaviour", )"
        R"("m_Namespace": "Built", "m_AssemblyName": "Assembly-CSharp.dll"}})";

    // Beside the folder's own assembly it is not a second one the scripts go into.
    WriteText(JoinPath(Sources(), "sharedassets0.json"),
              R"({"file": "sharedassets0.assets", "objects": [)" + kitScript + "," + ownScript + "]}");
    WriteText(JoinPath(Sources(), "Own.cs"), Script("OwnBehaviour"));
    ASSERT_TRUE(Build()) << m_Log;
    EXPECT_TRUE(AssemblyNames("OwnBehaviour"));

    // A folder without scripts whose MonoScripts name the kit gets the engine module and the kit.
    RemovePath(JoinPath(Sources(), "Own.cs"));
    WriteText(JoinPath(Sources(), "sharedassets0.json"),
              R"({"file": "sharedassets0.assets", "objects": [)" + kitScript + "]}");
    RemovePath(Data());
    ASSERT_TRUE(Build()) << m_Log;
    EXPECT_FALSE(FileExists(Managed("Assembly-CSharp.dll")));
    for (const char* name : {"VeltoEngine.dll", "Twine.dll", "Twine.dll.mdb"})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadText(Managed(name)), ReadText(JoinPath(VELTO_MANAGED_DIR, name)));
    }
}

// The compiler is a Mono program: it runs without the runtime's shared area,
// whose /dev/shm/mono.PID file a killed compiler would leave, whatever the
// builder's environment says.
TEST(ChildProgram, RunsWithoutMonosSharedArea)
{
    setenv("MONO_DISABLE_SHARED_AREA", "0", 1);
    std::string output;
    EXPECT_EQ(RunChildProgram({"/bin/sh", "-c", "printf '%s' \"$MONO_DISABLE_SHARED_AREA\""}, output), 0);
    EXPECT_EQ(output, "1");
    unsetenv("MONO_DISABLE_SHARED_AREA");
}

} // namespace
