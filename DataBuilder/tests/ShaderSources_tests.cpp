// Shaders whose text the builder takes from Tintora files: written baked
// with the file's text and with the shaders the text names as their
// dependencies, and refused with the file and line of the first error when
// the text does not parse.

#include "DataBuilder/DataBuilder.h"
#include "DataBuilder/tests/DataBuilderTestSupport.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/shaders/asset/Shader.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
// The tests write a source folder, build it into a data folder of its own and capture the
// builder's log. Where the build should succeed, they open the data folder and inspect the loaded
// shaders.
class ShaderSources : public DataBuilderTest
{
protected:
    // The text goes to Shaders/Plain.shader whatever path the objects name. That is how the
    // "missing file" case works: its object asks for Shaders/None.shader, which is not written.
    // The source shaders.json becomes the built file "shaders" that LoadFile is given.
    std::string WriteShaderSources(const std::string& name, const std::string& objects, const std::string& text)
    {
        const std::string folder = PathOf("shader-sources/" + name);
        WriteText(JoinPath(folder, "shaders.json"), "{\"objects\": [" + objects + "]}");
        WriteText(JoinPath(folder, "Shaders/Plain.shader"), text);
        return folder;
    }
};

// Holds a comment and a final newline, so comparing it with the loaded script also shows that the
// text is kept as it stands and not rebuilt from its parsed form.
const char* const kPlainText = "// A plain shader.\nShader \"Velto/Plain\" { SubShader { Pass { Color (1,1,1,1) } } }\n";

TEST_F(ShaderSources, AShaderTakesItsTextFromTheFileAndIsWrittenBaked)
{
    const std::string sources = WriteShaderSources(
        "good", R"({"id": 1, "class": "Shader", "tintora": "Shaders/Plain.shader", "fields": {"m_Name": "Plain"}})",
        kPlainText);
    const std::string data = PathOf("shader-data/good");
    {
        // The capture ends with this block, so it covers the build and not the loading below.
        BuildLogCapture log;
        ASSERT_TRUE(DataBuilder::BuildDataFolder(sources, data)) << log.Dump();
        EXPECT_TRUE(log.Errors().empty()) << log.Dump();
    }
    OpenDataFolder(data);
    const std::vector<int> ids = LoadFile("shaders");
    ASSERT_EQ(ids.size(), 1u);
    // The cast gives null for a missing object as well as for one of another class, so the check
    // below covers both.
    auto* shader = dynamic_cast<Shader*>(Object::FindObjectByInstanceID(ids[0]));
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->GetScript(), kPlainText);
    EXPECT_TRUE(shader->IsBaked());
    DestroyLoaded();
}

TEST_F(ShaderSources, ShaderTextsThatCannotBeUsedAreRefusedWithTheirPlace)
{
    // An object entry, the text put into Plain.shader, and a part of the message expected once in
    // the log. The name also names the case's source and data folders.
    struct Case
    {
        const char* name;
        const char* object;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"syntax error", R"({"id": 1, "class": "Shader", "tintora": "Shaders/Plain.shader"})",
         "// broken\nShader \"Velto/Broken\" { SubShader { Pass { Color (1,1) } } }\n",
         "Shaders/Plain.shader:2: Parse error: syntax error"},
        {"missing file", R"({"id": 1, "class": "Shader", "tintora": "Shaders/None.shader"})", kPlainText,
         "\"tintora\": 'Shaders/None.shader': there is no such file"},
        {"leaving the folder", R"({"id": 1, "class": "Shader", "tintora": "../Plain.shader"})", kPlainText,
         "\"tintora\": '../Plain.shader' is not a path inside the source's folder"},
        {"not a shader", R"({"id": 1, "class": "GameObject", "tintora": "Shaders/Plain.shader"})", kPlainText,
         "\"tintora\" is only for a Shader"},
        {"not a path", R"({"id": 1, "class": "Shader", "tintora": 3})", kPlainText,
         "\"tintora\" must be the path of a shader text"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string sources = WriteShaderSources(c.name, c.object, c.text);
        // A data folder per case, so that its absence after the build speaks for this case alone.
        const std::string data = PathOf(std::string("shader-data/") + c.name);
        BuildLogCapture log;
        EXPECT_FALSE(DataBuilder::BuildDataFolder(sources, data));
        EXPECT_EQ(log.Count(c.expected), 1) << log.Dump();
        EXPECT_FALSE(DirectoryExists(data));
    }
}

TEST_F(ShaderSources, AShaderListsTheShadersItsFallbackUsePassAndDependenciesName)
{
    // Written by hand because WriteShaderSources places a single shader text, and this test needs
    // three.
    const std::string folder = PathOf("shader-sources/dependencies");
    WriteText(JoinPath(folder, "shaders.json"),
              R"({"objects": [
                  {"id": 1, "class": "Shader", "tintora": "Shaders/User.shader", "fields": {"m_Name": "User"}},
                  {"id": 2, "class": "Shader", "tintora": "Shaders/Base.shader", "fields": {"m_Name": "Base"}},
                  {"id": 3, "class": "Shader", "tintora": "Shaders/Passes.shader", "fields": {"m_Name": "Passes"}}]})");
    // The pass's shader name holds a slash itself; the Dependency names the
    // fallback again, and one name is of no shader here.
    const std::map<std::string, std::string> texts = {
        {"User", "Shader \"Velto/User\" { Dependency \"Base\" = \"Velto/Base\"\n"
                 "SubShader { UsePass \"Velto/Pass Kit/MAIN\" Pass { } }\n"
                 "Dependency \"Gone\" = \"Velto/Gone\"\nFallback \"Velto/Base\" }\n"},
        {"Base", "Shader \"Velto/Base\" { SubShader { Pass { } } Fallback Off }\n"},
        {"Passes", "Shader \"Velto/Pass Kit\" { SubShader { Pass { Name \"MAIN\" } } }\n"},
    };
    // The map's key is the file name here and the label that sourceOf gives back later, so it has
    // to match the "tintora" paths in the JSON above.
    for (const auto& [name, text] : texts)
        WriteText(JoinPath(folder, "Shaders/" + name + ".shader"), text);
    const std::string data = PathOf("shader-data/dependencies");
    {
        BuildLogCapture log;
        ASSERT_TRUE(DataBuilder::BuildDataFolder(folder, data)) << log.Dump();
        // A name that no shader of the build answers to is logged but does not fail the build. It
        // adds nothing to the list either, as the comparison for User shows below.
        EXPECT_EQ(log.Count("shader 'Velto/User' names shader 'Velto/Gone', which this build does not hold"), 1)
            << log.Dump();
    }
    OpenDataFolder(data);
    const std::vector<int> ids = LoadFile("shaders");
    ASSERT_EQ(ids.size(), 3u);
    // Loaded without a device, the shaders are not parsed yet: each is told
    // by its text.
    auto sourceOf = [&texts](const Shader* shader) {
        // Finds the label by comparing the whole text, which works because the three texts differ.
        for (const auto& [name, text] : texts)
        {
            if (shader != nullptr && shader->GetScript() == text)
                return name;
        }
        // Also the answer for a null dependency; it then shows up in the compared list as a wrong
        // name.
        return std::string("(unknown)");
    };
    std::map<std::string, std::vector<std::string>> dependencies;
    for (int id : ids)
    {
        auto* shader = dynamic_cast<Shader*>(Object::FindObjectByInstanceID(id));
        ASSERT_NE(shader, nullptr);
        // Indexing makes the entry even when the shader has no dependencies. Three entries at the
        // end thus mean that the three loaded shaders had three different texts.
        std::vector<std::string>& names = dependencies[sourceOf(shader)];
        for (const PPtr<Shader>& dependency : shader->GetDependencies())
            names.push_back(sourceOf(dependency));
    }
    // Each once: the Fallback, then the UsePass's shader; the Dependency
    // names Base again.
    ASSERT_EQ(dependencies.size(), 3u);
    // Base comes first although the Fallback is the last thing in User's text. In "Velto/Pass
    // Kit/MAIN" the last slash parts the pass from the shader, which leaves "Velto/Pass Kit", the
    // shader of Passes.
    EXPECT_EQ(dependencies["User"], (std::vector<std::string>{"Base", "Passes"}));
    EXPECT_TRUE(dependencies["Base"].empty());
    EXPECT_TRUE(dependencies["Passes"].empty());
    DestroyLoaded();
}

} // namespace
