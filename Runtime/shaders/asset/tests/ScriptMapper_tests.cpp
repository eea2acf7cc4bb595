// Shaders found by name: exact names, old built-in names, hidden shaders and
// references that no longer resolve.

#include "Runtime/shaders/asset/tests/ShaderAssetFixture.h"

using ShaderAssetTests::ShaderAssetTest;

namespace
{
// Looks shaders up by name in the fixture's script mapper: each test registers shaders with
// AddShader and checks which pointer FindShader returns. Lookups go by the name given to
// AddShader, which may differ from the one in the shader's text. A name that the map cannot
// resolve is translated through a table of old names and tried again.
std::string PlainShaderText(const std::string& name)
{
    return "Shader \"" + name + "\" { SubShader { Pass { } } }";
}
} // namespace

TEST_F(ShaderAssetTest, TheScriptMapperFindsNamesExactlyThenTheirCurrentNameOnce)
{
    Shader* specular = MakeShader(PlainShaderText("Specular"));
    mapper->AddShader(specular, "Specular");
    Shader* oldDiffuse = MakeShader(PlainShaderText("Diffuse"));
    // Registered under another name than its text gives. Three lookups below reach it, two of them
    // by way of an old name.
    mapper->AddShader(oldDiffuse, "Legacy Shaders/Diffuse Fast");

    struct Case
    {
        const char* name;
        Shader* expected;
    };
    const Case cases[] = {
        {"Specular", specular},
        {" Glossy", specular},                 // an old name gives its current one
        {"Glossy", nullptr},                   // without the blank it is no old name
        {"specular", nullptr},                 // names compare exactly
        {" Diffuse (fast)", oldDiffuse},       // old name -> "Legacy Shaders/Diffuse Fast"
        {"Diffuse Fast", oldDiffuse},
        {"Legacy Shaders/Diffuse Fast", oldDiffuse},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mapper->FindShader(c.name), c.expected) << "'" << c.name << "'";
    EXPECT_EQ(mapper->FindShaderInMap(" Glossy"), nullptr) << "the map alone knows no old names";
}

TEST_F(ShaderAssetTest, AHiddenShaderNeverDisplacesOneAlreadyFoundUnderTheSameName)
{
    for (bool hiddenFirst : {false, true})
    {
        // Each order needs an empty mapper. The slot is cleared before the old one is destroyed,
        // and the member is reassigned because tear-down destroys whatever it points to.
        SetManagerInSlot(kScriptMapperSlot, nullptr);
        DestroyObjectAndFree(mapper);
        mapper = static_cast<ScriptMapper*>(CreateGameManagerFromCode(ClassID(ScriptMapper)));
        SetManagerInSlot(kScriptMapperSlot, mapper);

        Shader* normal = MakeShader(PlainShaderText("Twice"));
        Shader* hidden = MakeShader(PlainShaderText("Twice"));
        hidden->SetHideFlags(13);
        mapper->AddShader(hiddenFirst ? hidden : normal, "Twice");
        mapper->AddShader(hiddenFirst ? normal : hidden, "Twice");
        EXPECT_EQ(mapper->FindShader("Twice"), normal) << "hidden first: " << hiddenFirst;
    }
}

TEST_F(ShaderAssetTest, AListedShaderThatNoLongerResolvesIsSkipped)
{
    // Made without MakeShader because the test destroys it itself; tear-down would otherwise
    // destroy it a second time.
    Shader* gone = ProduceObject<Shader>();
    gone->SetScript(PlainShaderText("VertexLit"));
    mapper->AddShader(gone, " VertexLit");
    Shader* current = MakeShader(PlainShaderText("VertexLit"));
    mapper->AddShader(current, "VertexLit");
    DestroyObjectAndFree(gone);
    EXPECT_EQ(mapper->FindShader(" VertexLit"), current) << "the only entry is gone: the old-name table is next";
}
