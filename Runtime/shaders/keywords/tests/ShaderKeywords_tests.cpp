/*
 * Checks how keyword names get their indexes, how the registry behaves when full, cleaned up or
 * used from two threads, and how indexes become bits in a keyword set. The registry and the global
 * set outlive a single test, so the fixture clears both before and after each one, and the exact
 * indexes expected here depend on that fresh start.
 */
#include "Runtime/shaders/keywords/GlobalShaderKeywords.h"
#include "Runtime/shaders/keywords/ShaderKeywords.h"

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
class ShaderKeywordsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ShaderKeywords::Cleanup();
        GlobalShaderKeywords().Reset();
    }
    void TearDown() override
    {
        ShaderKeywords::Cleanup();
        GlobalShaderKeywords().Reset();
    }
};

// Fills the registry to its 64 names: "USER_19" ... "USER_63".
void FillRegistry()
{
    // The built-ins take 0 to 18, so 19 is the first free index. This holds only when no other
    // name has been entered yet.
    for (int index = 19; index < ShaderKeywords::kMaxKeywords; ++index)
        ASSERT_EQ(ShaderKeywords::GetOrCreate("USER_" + std::to_string(index)), index);
}

TEST_F(ShaderKeywordsTest, BuiltinsHoldTheFirstIndexesAndNamesCompareExactly)
{
    EXPECT_EQ(ShaderKeywords::GetOrCreate("SPOT"), 0);
    EXPECT_EQ(ShaderKeywords::GetOrCreate("SHADOWS_SPLIT_SPHERES"), 10);
    EXPECT_EQ(ShaderKeywords::GetOrCreate("HDR_LIGHT_PREPASS_ON"), 18);
    EXPECT_EQ(ShaderKeywords::GetOrCreate("FOG_ON"), 19);
    EXPECT_EQ(ShaderKeywords::GetOrCreate("spot"), 20) << "another case is another keyword";
    EXPECT_EQ(ShaderKeywords::GetOrCreate("FOG_ON"), 19);
    EXPECT_EQ(ShaderKeywords::NameOf(20), "spot");
    EXPECT_EQ(ShaderKeywords::NameOf(21), "");
}

TEST_F(ShaderKeywordsTest, ASixtyFifthNameIsRefusedAndReportedOnce)
{
    testsupport::LogCapture log;
    FillRegistry();
    EXPECT_EQ(log.Count(), 0u);

    // Asking twice shows that a refused name stays refused, while the log count below stays at
    // one.
    EXPECT_EQ(ShaderKeywords::GetOrCreate("ONE_TOO_MANY"), ShaderKeywords::kInvalidKeyword);
    EXPECT_EQ(ShaderKeywords::GetOrCreate("ONE_TOO_MANY"), ShaderKeywords::kInvalidKeyword);
    EXPECT_EQ(log.Count(), 1u);
    EXPECT_TRUE(log.Contains("ONE_TOO_MANY"));
    EXPECT_EQ(ShaderKeywords::GetKeywordCount(), 64);

    // Switching the refused name changes nothing; the names held still work.
    EnableGlobalShaderKeyword("ONE_TOO_MANY");
    EXPECT_TRUE(GlobalShaderKeywords().IsEmpty());
    EnableGlobalShaderKeyword("USER_63");
    EXPECT_TRUE(GlobalShaderKeywords().IsEnabled(63));
    // Index 63 is bit 63 - 32 = 31 of word 1, the top bit.
    EXPECT_EQ(GlobalShaderKeywords().GetWord(1), 0x80000000u);
}

TEST_F(ShaderKeywordsTest, CleanupKeepsTheBuiltinsAndNumbersOtherNamesAfresh)
{
    EXPECT_EQ(ShaderKeywords::GetOrCreate("FIRST"), 19);
    EXPECT_EQ(ShaderKeywords::GetOrCreate("SECOND"), 20);
    ShaderKeywords::Cleanup();
    EXPECT_EQ(ShaderKeywords::GetKeywordCount(), 0);
    // "SECOND" had 20 before the cleanup and is now the first new name, so it gets 19. Indexes
    // kept across a cleanup are therefore stale.
    EXPECT_EQ(ShaderKeywords::GetOrCreate("SECOND"), 19);
    EXPECT_EQ(ShaderKeywords::GetOrCreate("POINT"), 3);
    ShaderKeywords::Cleanup();
    // The second call finds no registry and must do nothing.
    ShaderKeywords::Cleanup();
}

TEST(ShaderKeywordSet, IndexesMapToTheBitsOfTwoWordsAndOthersAreIgnored)
{
    struct Case
    {
        int index;
        UInt32 word0;
        UInt32 word1;
    };
    // Both sides of the word boundary (31 and 32), both ends of the range, and the nearest index
    // outside each end.
    const Case cases[] = {
        {0, 0x1u, 0},          {31, 0x80000000u, 0}, {32, 0, 0x1u},
        {63, 0, 0x80000000u},  {64, 0, 0},           {-1, 0, 0},
    };
    for (const Case& c : cases)
    {
        ShaderKeywordSet set;
        set.Enable(c.index);
        EXPECT_EQ(set.GetWord(0), c.word0) << c.index;
        EXPECT_EQ(set.GetWord(1), c.word1) << c.index;
        EXPECT_EQ(set.IsEnabled(c.index), c.word0 != 0 || c.word1 != 0) << c.index;
        set.Disable(c.index);
        EXPECT_TRUE(set.IsEmpty()) << c.index;
    }

    ShaderKeywordSet a;
    a.Enable(3);
    ShaderKeywordSet b;
    b.Enable(40);
    b.Disable(3); // never on: stays off
    EXPECT_EQ(b.GetWord(0), 0u);
    const ShaderKeywordSet both = a | b;
    EXPECT_TRUE(both.IsEnabled(3));
    EXPECT_TRUE(both.IsEnabled(40));
    EXPECT_NE(both, a);
}

TEST_F(ShaderKeywordsTest, TwoThreadsAskingForTheSameNamesGetOneIndexEach)
{
    std::vector<int> seen[2];
    auto ask = [](std::vector<int>& indexes, bool backwards) {
        // 45 names are exactly the room left after the built-ins (64 - 19), so the registry ends
        // up full with nothing refused.
        for (int i = 0; i < 45; ++i)
        {
            // One thread asks from 0 up and the other from 44 down, so each is likely to enter
            // some names first.
            const int n = backwards ? 44 - i : i;
            indexes.push_back(ShaderKeywords::GetOrCreate("THREADED_" + std::to_string(n)));
        }
        // Puts the backward results in name order, so that equal positions in the two lists mean
        // the same name.
        if (backwards)
            std::reverse(indexes.begin(), indexes.end());
    };
    std::thread main(ask, std::ref(seen[0]), false);
    std::thread loading(ask, std::ref(seen[1]), true);
    // Both threads must have ended before their lists are read.
    main.join();
    loading.join();

    EXPECT_EQ(seen[0], seen[1]);
    const std::set<int> distinct(seen[0].begin(), seen[0].end());
    EXPECT_EQ(distinct.size(), 45u);
    EXPECT_EQ(*distinct.begin(), 19);
    EXPECT_EQ(*distinct.rbegin(), 63);
}

} // namespace
