/*
 * Checks tag numbering, its restart after a clean-up, registration from two threads, and the
 * clean-up that empties the tag, property and keyword tables together. The tables belong to the
 * process, so the tests empty them around their work.
 */
#include "Runtime/shaders/NameTables.h"
#include "Runtime/shaders/keywords/ShaderKeywords.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/shaders/tags/ShaderTagRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace Tintora;

namespace
{
// Exact IDs such as 0 can only be expected from an empty registry, hence the clean-up before each
// test as well as after it.
class ShaderTagRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override { CleanupShaderTags(); }
    void TearDown() override { CleanupShaderTags(); }
};

TEST_F(ShaderTagRegistryTest, NamesAndValuesShareOneNumberingAndCaseIsIgnored)
{
    EXPECT_EQ(GetShaderTagID("LightMode"), 0);
    EXPECT_EQ(GetShaderTagID("ForwardBase"), 1);
    EXPECT_EQ(GetShaderTagID("Queue"), 2);
    EXPECT_EQ(GetShaderTagID("LIGHTMODE"), 0);
    EXPECT_EQ(GetShaderTagID("forwardbase"), 1);
    EXPECT_EQ(GetShaderTagName(0), "LightMode") << "the spelling registered first";
    // Three texts took IDs 0 to 2, so 3 is the first unused one.
    EXPECT_EQ(GetShaderTagName(3), "<unknown tag>");
    EXPECT_EQ(GetShaderTagName(-1), "<unknown tag>");

    // Case is folded for A-Z only; other bytes stay distinct.
    EXPECT_NE(GetShaderTagID("Queue_"), GetShaderTagID("Queue"));
    // These bytes differ by 0x20, just as "A" and "a" do, yet must not be folded.
    EXPECT_NE(GetShaderTagID("\xC4"), GetShaderTagID("\xE4"));
}

TEST_F(ShaderTagRegistryTest, CleanupStartsTheNumberingAgain)
{
    GetShaderTagID("RenderType");
    GetShaderTagID("Opaque");
    CleanupShaderTags();
    EXPECT_EQ(GetShaderTagName(0), "<unknown tag>");
    EXPECT_EQ(GetShaderTagID("Opaque"), 0);
}

// Either thread may register a text first, but "tag7" and "TAG7" must get the same ID. Each thread
// fills its own vector, read only after both joins.
TEST_F(ShaderTagRegistryTest, TwoThreadsRegisteringTheSameTextsAgree)
{
    std::vector<int> seen[2];
    auto registerAll = [](std::vector<int>& ids, bool upper) {
        for (int n = 0; n < 500; ++n)
            ids.push_back(GetShaderTagID((upper ? "TAG" : "tag") + std::to_string(n)));
    };
    std::thread main(registerAll, std::ref(seen[0]), false);
    std::thread loading(registerAll, std::ref(seen[1]), true);
    main.join();
    loading.join();
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(GetShaderTagName(500), "<unknown tag>") << "500 texts, 500 IDs";
}

TEST(NameTables, CleanupEmptiesEveryTableAndMayRunTwice)
{
    GetShaderTagID("Queue");
    const ShaderPropertyID id = GetPropertyID("_NameTables");
    ShaderKeywords::GetOrCreate("NAME_TABLES");

    CleanupNameTables();
    CleanupNameTables();
    EXPECT_EQ(GetShaderTagName(0), "<unknown tag>");
    // An ID kept across the clean-up is stale and gives the placeholder name.
    EXPECT_STREQ(GetPropertyName(id), "<noninit>");
    EXPECT_EQ(ShaderKeywords::GetKeywordCount(), 0);
    // The first keyword created after the clean-up gets 19, although the count is 0.
    EXPECT_EQ(ShaderKeywords::GetOrCreate("NAME_TABLES"), 19);
    CleanupNameTables();
}

} // namespace
