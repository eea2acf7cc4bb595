// Managed property names to property IDs, on the scripting tests' runtime.
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/bindings/shaders/ShaderPropertyNameBinding.h"
#include "Runtime/shaders/properties/PropertyNames.h"

#include <gtest/gtest.h>

#include <string>

// The literal -1 pins the value for null that the header promises.
TEST(ShaderPropertyNameBinding, ManagedNamesGetTheIDsOfTheirText)
{
    MonoString* none = nullptr;
    EXPECT_EQ(ScriptingStringToShaderPropertyName(none), -1);

    struct Case
    {
        const char* what;
        std::string utf8;
    };
    // The second name is 301 characters long, to pass the fast path for short ASCII names; the
    // third carries a two-byte UTF-8 character.
    const Case cases[] = {
        {"plain ASCII", "_MainTex"},
        {"beyond the narrowing length", "_" + std::string(300, 'x')},
        {"not ASCII", "_Farbe\xC3\xA4"},
        {"empty", ""},
    };
    for (const Case& c : cases)
    {
        MonoString* name = CreateScriptingStringFromStdString(c.utf8);
        EXPECT_EQ(ScriptingStringToShaderPropertyName(name), Tintora::GetPropertyID(c.utf8)) << c.what;
        // Reading the name back shows that the text survived; comparing IDs alone would miss a
        // loss common to both sides.
        EXPECT_STREQ(Tintora::GetPropertyName(ScriptingStringToShaderPropertyName(name)), c.utf8.c_str()) << c.what;
    }
}
