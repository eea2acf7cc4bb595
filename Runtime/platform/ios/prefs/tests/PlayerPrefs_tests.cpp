/*
 * Checks PlayerPrefs against the host's user defaults, both through its typed calls and with
 * values put straight into the store. The fixture gives each test an empty sandbox and a captured
 * log, so key lists and report counts can be compared exactly. Written values stay in memory until
 * Sync puts them in the file. Relaunch drops the memory, so a test of persistence needs the order
 * set, Sync, Relaunch, read.
 */
#include "Runtime/platform/ios/prefs/PlayerPrefs.h"
#include "Runtime/platform/ios/prefs/tests/PrefsTestSupport.h"

#include <bit>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>

using HostFoundation::DefaultsValue;

namespace
{
using PlayerPrefsTest = PrefsFixture;

// What each typed read gives for a value stored one way. Values that other
// code put into the defaults take part too: the reads go by the number's type
// code alone.
TEST_F(PlayerPrefsTest, TypedReadsAcceptOnlyTheirOwnKindOfValue)
{
    // One stored value and what the three getters must give for it. A getter that does not take
    // the stored type answers with the default passed below: -1, -1.0f or "fallback".
    struct Case
    {
        const char* what;
        // Runs just after the store was emptied, so the row's value is the only one there.
        std::function<void()> store;
        int asInt;
        float asFloat;
        const char* asString;
    };
    // The 64-bit row holds 2^33 + 5; GetInt keeps the low 32 bits, and as 2^33 is a multiple of
    // 2^32, 5 is left. The boolean counts as an integer and reads as 1. The double 1.25 has an
    // exact float form, so plain equality holds.
    const Case cases[] = {
        {"int", [] { PlayerPrefs::SetInt("k", 7); }, 7, -1.0f, "fallback"},
        {"float", [] { PlayerPrefs::SetFloat("k", 2.5f); }, -1, 2.5f, "fallback"},
        {"string", [] { PlayerPrefs::SetString("k", "text"); }, -1, -1.0f, "text"},
        {"empty string", [] { PlayerPrefs::SetString("k", ""); }, -1, -1.0f, ""},
        {"double", [] { Defaults().SetValue("k", DefaultsValue::Double(1.25)); }, -1, 1.25f, "fallback"},
        {"boolean", [] { Defaults().SetValue("k", DefaultsValue::Boolean(true)); }, 1, -1.0f, "fallback"},
        {"64-bit integer", [] { Defaults().SetValue("k", DefaultsValue::Integer((int64_t(1) << 33) + 5)); }, 5,
         -1.0f, "fallback"},
        {"data", [] { Defaults().SetValue("k", DefaultsValue::Data("\x01\x02")); }, -1, -1.0f, "fallback"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        PlayerPrefs::DeleteAll();
        c.store();
        // Presence does not depend on the type: the data row has its key although all three
        // getters fall back.
        EXPECT_TRUE(PlayerPrefs::HasKey("k"));
        EXPECT_EQ(PlayerPrefs::GetInt("k", -1), c.asInt);
        EXPECT_EQ(PlayerPrefs::GetFloat("k", -1.0f), c.asFloat);
        EXPECT_EQ(PlayerPrefs::GetString("k", "fallback"), c.asString);
    }

    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("k", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("k", "fallback"), "fallback");
    EXPECT_EQ(m_Log.Count(), 0u) << "a missing key or another type is not an error";
}

// Both spellings end as the store key "player_1", so a write, read or delete through one is seen
// through the other.
TEST_F(PlayerPrefsTest, AtSignsAndUnderscoresNameTheSameValue)
{
    PlayerPrefs::SetInt("player@1", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("player_1"), 3);
    EXPECT_TRUE(PlayerPrefs::HasKey("player@1"));
    EXPECT_TRUE(PlayerPrefs::HasKey("player_1"));

    PlayerPrefs::SetInt("player_1", 4);
    EXPECT_EQ(PlayerPrefs::GetInt("player@1"), 4);
    // One entry, not two: the second write replaced 3 by 4 under the mapped key.
    EXPECT_EQ(Defaults().AllKeys(), std::vector<std::string>{"player_1"});

    PlayerPrefs::DeleteKey("player@1");
    EXPECT_FALSE(PlayerPrefs::HasKey("player_1"));
}

// Deleting must reach the file too, or the values come back at the next launch.
TEST_F(PlayerPrefsTest, DeletionsSurviveARelaunch)
{
    PlayerPrefs::SetInt("a@b", 1);
    PlayerPrefs::SetString("name", "x");
    PlayerPrefs::SetFloat("volume", 0.5f);
    // Put in without PlayerPrefs, as other code would do it, to show that DeleteAll also takes
    // keys the engine did not write.
    Defaults().SetValue("com.other.flag", DefaultsValue::Boolean(true));
    ASSERT_TRUE(PlayerPrefs::Sync());

    PlayerPrefs::DeleteKey("a@b");
    ASSERT_TRUE(PlayerPrefs::Sync());
    // Without the relaunch HasKey would answer from memory, and a deletion that missed the file
    // would go unnoticed.
    Relaunch();
    EXPECT_FALSE(PlayerPrefs::HasKey("a_b"));
    EXPECT_TRUE(PlayerPrefs::HasKey("name"));

    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(PlayerPrefs::Sync());
    Relaunch();
    for (const char* key : {"name", "volume", "com.other.flag"})
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    EXPECT_TRUE(Defaults().AllKeys().empty());
}

// Every value comes back from the file exactly, floats bit for bit.
TEST_F(PlayerPrefsTest, ValuesComeBackExactlyAfterARelaunch)
{
    const int ints[] = {0, -1, INT_MIN, INT_MAX};
    const float floats[] = {0.1f, -0.0f, std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    // The length 10 counts "nul", the zero byte and "inside" (3 + 1 + 6); built from the bare
    // literal, the string would end at the zero byte.
    const std::string strings[] = {"", "h\xC3\xA9llo \xE2\x9C\x93 \xF0\x9F\x98\x80", "quote \" backslash \\ tab \t",
                                   std::string("nul\0inside", 10), std::string(100000, 'z')};
    const std::string oddKey = "key with \"quotes\"\nand \xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87";

    for (size_t i = 0; i < std::size(ints); ++i)
        PlayerPrefs::SetInt("int" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i)
        PlayerPrefs::SetFloat("float" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < std::size(strings); ++i)
        PlayerPrefs::SetString("string" + std::to_string(i), strings[i]);
    PlayerPrefs::SetInt(oddKey, 42);
    ASSERT_TRUE(PlayerPrefs::Sync());
    EXPECT_EQ(m_Log.Count(), 0u);
    EXPECT_EQ(FolderNames(), std::set<std::string>{HostFoundation::UserDefaults::kPreferencesFileName})
        << "no temporary file is left behind";

    Relaunch();
    // The defaults 99, 99.0f and "fallback" are not among the stored values, so a lost key cannot
    // pass for a stored one.
    for (size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(PlayerPrefs::GetInt("int" + std::to_string(i), 99), ints[i]);
    // Compared as bits because == is too weak and too strict here: -0.0f == 0.0f holds, while a
    // NaN does not even equal itself.
    for (size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(PlayerPrefs::GetFloat("float" + std::to_string(i), 99.0f)),
                  std::bit_cast<uint32_t>(floats[i]))
            << "float " << i;
    for (size_t i = 0; i < std::size(strings); ++i)
        EXPECT_EQ(PlayerPrefs::GetString("string" + std::to_string(i), "fallback"), strings[i]) << "string " << i;
    EXPECT_EQ(PlayerPrefs::GetInt(oddKey), 42);
}

// Text the store cannot hold is refused and reported, not stored mangled,
// and it does not spoil writing the rest.
TEST_F(PlayerPrefsTest, InvalidUTF8IsRefusedAndReported)
{
    const std::string badBytes[] = {"\xFF", "\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80"};
    for (const std::string& bad : badBytes)
    {
        // Cleared on each pass, so the count of 2 below means one report for the refused value and
        // one for the refused key.
        m_Log.Clear();
        EXPECT_FALSE(PlayerPrefs::SetString("k", "ok" + bad));
        EXPECT_FALSE(PlayerPrefs::SetInt("k" + bad, 1));
        EXPECT_EQ(m_Log.Count(), 2u);
        EXPECT_TRUE(m_Log.Contains("not valid UTF-8"));
    }
    // A refused call leaves nothing behind, not even the valid "ok" or "k" in front of the bad
    // bytes.
    EXPECT_TRUE(Defaults().AllKeys().empty());

    EXPECT_TRUE(PlayerPrefs::SetString("k", "fine"));
    EXPECT_TRUE(PlayerPrefs::Sync());
    Relaunch();
    EXPECT_EQ(PlayerPrefs::GetString("k"), "fine");
}
} // namespace
