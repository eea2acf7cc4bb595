/*
 * Checks that boolean preferences are kept as the texts yes and no in whatever store is installed.
 * The fixture installs a store made of two lambdas over the map g_Stored, so a test can plant raw
 * text before a read or look at it after a write. The installed store is global state, so it is
 * set before each fixture test and cleared after it.
 */
#include "Runtime/core/utilities/BoolPrefs.h"

#include "UtilityTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
std::map<std::string, std::string> g_Stored;

const PreferenceStore kMapStore = {
    [](const std::string& key, const std::string& defaultValue) {
        auto it = g_Stored.find(key);
        return it == g_Stored.end() ? defaultValue : it->second;
    },
    [](const std::string& key, const std::string& value) { g_Stored[key] = value; },
};

class BoolPrefsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_Stored.clear();
        SetPreferenceStore(&kMapStore);
    }
    void TearDown() override { SetPreferenceStore(nullptr); }
};

TEST_F(BoolPrefsTest, OnlyExactYesAndNoCount)
{
    struct Case
    {
        const char* stored;
        bool defaultValue;
        bool expected;
    };
    // Text that is neither yes nor no falls back to the default: "Yes" with default false gives
    // false, and "NO" with default true gives true.
    const Case cases[] = {
        {"yes", false, true}, {"no", true, false}, {"Yes", false, false}, {"NO", true, true},
        {"", true, true},     {"yes ", false, false}, {"1", false, false},
    };
    for (const Case& c : cases)
    {
        g_Stored["key"] = c.stored;
        EXPECT_EQ(GetBoolPref("key", c.defaultValue), c.expected) << '"' << c.stored << '"';
    }
    EXPECT_TRUE(GetBoolPref("absent", true));
    EXPECT_FALSE(GetBoolPref("absent", false));
}

TEST_F(BoolPrefsTest, WritesYesOrNo)
{
    SetBoolPref("StatsDone", true);
    EXPECT_EQ(g_Stored["StatsDone"], "yes");
    SetBoolPref("StatsDone", false);
    EXPECT_EQ(g_Stored["StatsDone"], "no");
    EXPECT_FALSE(GetBoolPref("StatsDone", true));
}

TEST(BoolPrefs, WithoutAStoreReadsGiveTheDefaultAndWritesAreReported)
{
    testsupport::LogCapture log;
    SetPreferenceStore(nullptr);
    EXPECT_TRUE(GetBoolPref("key", true));
    SetBoolPref("key", true);
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_TRUE(log.Contains("key"));
}

} // namespace
