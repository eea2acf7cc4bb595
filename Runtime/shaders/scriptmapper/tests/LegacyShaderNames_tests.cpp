// Old built-in shader names and the names their shaders carry now.

#include "Runtime/shaders/scriptmapper/LegacyShaderNames.h"

#include <gtest/gtest.h>

#include <string>

using Tintora::FindLegacyShaderName;

TEST(LegacyShaderNames, OldNamesGiveTheCurrentOnesComparedExactly)
{
    struct Case
    {
        std::string name;
        const char* current;  // null: not an old name
    };
    const Case cases[] = {
        {" Glossy", "Specular"},
        {" Diffuse (fast)", "Legacy Shaders/Diffuse Fast"},
        {"Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", "Nature/Terrain/Diffuse"},
        {"Lightmapped/Bumped Diffuse", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
        {"Glossy", nullptr},           // without its leading blank
        {" glossy", nullptr},          // letter case counts
        {"Specular", nullptr},         // a current name is not looked up again
        {" Glossy ", nullptr},         // the whole text must match
        {std::string(" Glossy\0x", 9), nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases)
    {
        const char* found = FindLegacyShaderName(c.name);
        if (c.current == nullptr)
            EXPECT_EQ(found, nullptr) << "'" << c.name << "'";
        else
            EXPECT_STREQ(found, c.current) << "'" << c.name << "'";
    }
}
