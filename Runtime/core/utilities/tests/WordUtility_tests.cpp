/*
 * Checks the string helpers of WordUtility against literal inputs whose answers are written out by
 * hand. The C-string comparisons are held to the exact difference of the first unlike bytes, read
 * as signed chars, while the string_view overload is held to the sign alone. The conversion tests
 * fix where parsing stops and what comes out for empty, malformed or overflowing text. The hex
 * test runs bytes through both directions.
 */
#include "Runtime/core/utilities/WordUtility.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace
{
// Reduces an int to -1, 0 or 1, so results that agree only in sign can be compared with EXPECT_EQ.
int Sign(int value)
{
    return (value > 0) - (value < 0);
}
} // namespace

TEST(WordUtility, StrICmpFoldsOnlyASCIILettersAndReturnsTheSignedDifference)
{
    struct Case
    {
        const char* a;
        const char* b;
        int expected;
    };
    // The terminator takes part in the difference: "ab" against "abc" gives 0 - 'c', hence the
    // expected -'c'.
    const Case cases[] = {
        {"BatchMode", "batchmode", 0},
        {"", "", 0},
        {"abc", "abd", 'c' - 'd'},
        {"ABC", "abd", 'c' - 'd'},
        {"ab", "abc", -'c'},
        {"abc", "ab", 'c'},
        {"[", "{", '[' - '{'},        // brackets are not letters: no folding
        {"\xC4", "\xE4", static_cast<signed char>('\xC4') - static_cast<signed char>('\xE4')},
        {"\x80", "a", static_cast<signed char>('\x80') - 'a'}, // signed: high bytes sort first
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(StrICmp(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(Sign(StrICmp(std::string_view(c.a), std::string_view(c.b))), Sign(c.expected))
            << c.a << " vs " << c.b << " as views";
    }
    // Views end at their size, not at a zero byte.
    EXPECT_LT(StrICmp(std::string_view("Ab\0", 2), std::string_view("ab\0c", 4)), 0);
    // The zero byte in the middle must not end the comparison, and the B after it must still be
    // folded.
    EXPECT_EQ(StrICmp(std::string_view("A\0b", 3), std::string_view("a\0B", 3)), 0);
}

TEST(WordUtility, StrCmpIsCaseSensitiveWithSignedBytes)
{
    EXPECT_EQ(StrCmp("same", "same"), 0);
    EXPECT_EQ(StrCmp("A", "a"), 'A' - 'a');
    // As signed chars this is -112 - 49 = -161; unsigned bytes would give 144 - 49 = 95 and
    // reverse the order.
    EXPECT_EQ(StrCmp("x\x90", "x1"), static_cast<signed char>('\x90') - '1');
    EXPECT_LT(StrCmp("", "a"), 0);
    const char* const pairs[][2] = {{"abc", "abd"}, {"zz", "z"}, {"b", "a"}};
    // strcmp promises only a sign and compares unsigned bytes, so the pairs stay in ASCII, where
    // both orders agree.
    for (const auto& pair : pairs)
        EXPECT_EQ(Sign(StrCmp(pair[0], pair[1])), Sign(std::strcmp(pair[0], pair[1])));
}

TEST(WordUtility, BeginsWith)
{
    EXPECT_TRUE(BeginsWith("http://host", "http"));
    EXPECT_TRUE(BeginsWith("abc", ""));
    EXPECT_FALSE(BeginsWith("ht", "http"));
    EXPECT_FALSE(BeginsWith("HTTP://", "http"));
    EXPECT_TRUE(BeginsWith(std::string_view("ab\0c", 4), std::string_view("ab\0", 3)));
}

TEST(WordUtility, StringToFloatReadsSignDigitsAndFraction)
{
    struct Case
    {
        const char* text;
        float value;
        int consumed;
    };
    const Case cases[] = {
        {"-12.5x", -12.5f, 5},
        {"3.x", 3.0f, 2},
        {"+7", 7.0f, 2},
        {".25", 0.25f, 3},
        {"1e5", 1.0f, 1}, // no exponent
        {"", 0.0f, 0},
        {"abc", 0.0f, 0},
        {"0.1", 0.1f, 3},
        {"123456789.125", 123456789.125f, 13},
    };
    for (const Case& c : cases)
    {
        // No case expects -1, so a call that leaves the count unwritten fails even where 0 is
        // expected.
        int consumed = -1;
        EXPECT_FLOAT_EQ(StringToFloat(c.text, &consumed), c.value) << c.text;
        EXPECT_EQ(consumed, c.consumed) << c.text;
    }
    EXPECT_FLOAT_EQ(StringToFloat("2.5"), 2.5f);
}

TEST(WordUtility, IntegerConversions)
{
    EXPECT_EQ(StringToInt("  42xyz"), 42);
    EXPECT_EQ(StringToInt("-17"), -17);
    EXPECT_EQ(StringToInt("nope"), 0);
    // Text beyond the int range saturates at the nearer limit instead of wrapping.
    EXPECT_EQ(StringToInt("99999999999"), INT_MAX);
    EXPECT_EQ(StringToInt("-99999999999"), INT_MIN);
    EXPECT_EQ(IntToString(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(IntToString(0), "0");
}

TEST(WordUtility, ToLowerAndConcat)
{
    EXPECT_EQ(ToLower("MiXeD-Case_\xC4"), "mixed-case_\xC4");
    // In ASCII '{' comes right after 'z', so a letter range one too wide would change it.
    EXPECT_EQ(ToUpper("MiXeD-case_\xE4{}"), "MIXED-CASE_\xE4{}");
    EXPECT_EQ(ConcatCStrings("sharedassets", "0.assets"), "sharedassets0.assets");
    EXPECT_EQ(ConcatCStrings(std::string("a"), "b"), "ab");
    EXPECT_EQ(ConcatCStrings(nullptr, "b"), "b");
}

TEST(WordUtility, HexRoundTripsAndStopsAtTheEndOfTheText)
{
    const unsigned char bytes[] = {0x00, 0x01, 0x7f, 0x80, 0xab, 0xff};
    std::string hex = BytesToHex(bytes, sizeof(bytes));
    EXPECT_EQ(hex, "00017f80abff");

    unsigned char decoded[sizeof(bytes)];
    EXPECT_EQ(HexToBytes(hex.c_str(), sizeof(decoded), decoded), sizeof(decoded));
    EXPECT_EQ(std::memcmp(decoded, bytes, sizeof(bytes)), 0);

    unsigned char upper[2];
    EXPECT_EQ(HexToBytes("ABfF", 2, upper), 2u);
    EXPECT_EQ(upper[0], 0xab);
    EXPECT_EQ(upper[1], 0xff);

    // A text shorter than asked for: the rest is zeroed, nothing beyond the
    // terminator is read (the sanitizer run catches an overread).
    unsigned char shortOut[4] = {9, 9, 9, 9};
    // "12a" holds one whole pair; the lone 'a' yields no byte and is not counted.
    EXPECT_EQ(HexToBytes("12a", 4, shortOut), 1u);
    EXPECT_EQ(shortOut[0], 0x12);
    EXPECT_EQ(shortOut[1], 0);
    EXPECT_EQ(shortOut[3], 0);

    EXPECT_EQ(BytesToHex(bytes, 0), "");
}
