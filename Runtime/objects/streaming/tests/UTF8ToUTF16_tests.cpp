/*
 * Checks UTF-8 to UTF-16 conversion through three entry points: one reporting a unit count, one
 * moving a pair of cursors, and one filling a dynamic_array. Tables pair input bytes with the
 * exact outcome, so accepted, cut short and malformed input are told apart. A last test pins the
 * answers of the platform queries.
 */
#include "Runtime/objects/streaming/PlayerPlatform.h"
#include "Runtime/objects/streaming/UTF8ToUTF16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct Converted
{
    bool ok;
    std::vector<UInt16> units;
};

Converted Convert(const std::string& text)
{
    // UTF-8 never yields more UTF-16 units than it has bytes, since even four bytes give only two
    // units. text.size() units are therefore enough, and the extra one holds a marker that must
    // survive.
    std::vector<UInt16> target(text.size() + 1, 0xBEEF);
    int count = -1;
    Converted result;
    result.ok = UTF8ToUTF16(text.data(), text.size(), target.data(), count);
    result.units.assign(target.begin(), target.begin() + count);
    EXPECT_EQ(target[text.size()], 0xBEEF) << "wrote past the room it was given";
    return result;
}
} // namespace

TEST(UTF8ToUTF16, ConvertsAndRefusesByTheUnicodeRules)
{
    struct Case
    {
        std::string bytes;
        bool ok;
        std::vector<UInt16> units;
        const char* what;
    };
    // A sequence cut off at the end still counts as success and is left out, while a malformed one
    // fails with no units, even after good text such as "ab". For the pair, F0 9F 98 80 is
    // U+1F600; less 0x10000 that is 0xF600, whose upper ten bits 0x3D give D83D and lower ten
    // 0x200 give DE00.
    const Case cases[] = {
        {"Ab", true, {0x41, 0x62}, "ASCII"},
        {"", true, {}, "empty"},
        {"\xC3\xA9", true, {0xE9}, "two bytes"},
        {"\xE2\x82\xAC", true, {0x20AC}, "three bytes"},
        {"\xF0\x9F\x98\x80", true, {0xD83D, 0xDE00}, "four bytes: a surrogate pair"},
        {"\xF4\x8F\xBF\xBF", true, {0xDBFF, 0xDFFF}, "the last code point"},
        {"\xEF\xBF\xBF", true, {0xFFFF}, "the last BMP value"},
        {"a\xE2\x82", true, {0x61}, "cut three-byte sequence at the end is dropped"},
        {"a\xF0\x9F\x98", true, {0x61}, "cut four-byte sequence at the end is dropped"},
        {"\xC0\x80", false, {}, "overlong lead byte C0"},
        {"\xC1\xBF", false, {}, "overlong lead byte C1"},
        {"\xED\xA0\x80", false, {}, "encoded surrogate, even when lenient"},
        {"\xE0\x80\x80", false, {}, "overlong three bytes"},
        {"\xF0\x80\x80\x80", false, {}, "overlong four bytes"},
        {"\xF4\x90\x80\x80", false, {}, "above U+10FFFF"},
        {"\xF5\x80\x80\x80", false, {}, "lead byte above F4"},
        {"\x80", false, {}, "lone continuation byte"},
        {"ab\xE2\x28\xA1", false, {}, "bad continuation byte after good text"},
        {"\xF8\x88\x80\x80\x80", false, {}, "five-byte form"},
    };
    for (const Case& c : cases)
    {
        const Converted result = Convert(c.bytes);
        EXPECT_EQ(result.ok, c.ok) << c.what;
        EXPECT_EQ(result.units, c.units) << c.what;
    }
}

TEST(UTF8ToUTF16, CursorsStopAtTheSequenceThatFailed)
{
    struct Case
    {
        std::string bytes;
        size_t room;
        UTFConversionResult result;
        size_t consumed;
        size_t written;
    };
    // Both cursors must rest on a sequence boundary. In the fourth row "a" leaves one free unit,
    // too few for the pair, so neither half is written and the source stays at byte 1.
    const Case cases[] = {
        {"ab\xE2\x82\xAC", 8, kUTFConversionOK, 5, 3},
        {"ab\xE2\x82", 8, kUTFSourceExhausted, 2, 2},
        {"ab\xC0\x80z", 8, kUTFSourceIllegal, 2, 2},
        {"a\xF0\x9F\x98\x80", 2, kUTFTargetExhausted, 1, 1}, // a pair needs two units
        {"abc", 2, kUTFTargetExhausted, 2, 2},
    };
    for (const Case& c : cases)
    {
        std::vector<UInt16> target(c.room);
        const UInt8* source = reinterpret_cast<const UInt8*>(c.bytes.data());
        UInt16* out = target.data();
        EXPECT_EQ(ConvertUTF8ToUTF16(&source, source + c.bytes.size(), &out, target.data() + c.room, false),
                  c.result)
            << c.bytes;
        EXPECT_EQ(static_cast<size_t>(source - reinterpret_cast<const UInt8*>(c.bytes.data())), c.consumed);
        EXPECT_EQ(static_cast<size_t>(out - target.data()), c.written);
    }
}

TEST(UTF8ToUTF16, ArrayTakesTheUnitsWritten)
{
    dynamic_array<UInt16> utf16(kMemTempAlloc);
    ASSERT_TRUE(UTF8ToUTF16Array("x\xE2\x82\xAC\xF0\x9F\x98\x80", utf16));
    // The eight input bytes make 1 + 1 + 2 units, so the array's size must follow the units and
    // not the bytes.
    ASSERT_EQ(utf16.size(), 4u);
    EXPECT_EQ(utf16[1], 0x20AC);
    EXPECT_EQ(utf16[3], 0xDE00);
    EXPECT_EQ(utf16.get_memory_label(), kMemTempAlloc);
    // The array still holds the earlier result here, so a refused conversion has to empty it.
    EXPECT_FALSE(UTF8ToUTF16Array("\xC0\x80", utf16));
    EXPECT_TRUE(utf16.empty());
}

TEST(PlayerPlatform, AnswersOfTheIPhonePlayer)
{
    EXPECT_EQ(GetRuntimePlatform(), 8);
    EXPECT_FALSE(IsWebPlayerPlatform(GetRuntimePlatform()));
    EXPECT_TRUE(IsWebPlayerPlatform(3));
    EXPECT_TRUE(IsWebPlayerPlatform(5));
    EXPECT_TRUE(SupportsAccelerometer());
    EXPECT_TRUE(SupportsLocationService());
    EXPECT_EQ(GetDeviceType(), kDeviceTypeHandheld);
}
