// What a script's GUID text and the punch-through outcome packets are read
// as, over hand-worked bytes.

#include "Runtime/network/nat/NatResults.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

TEST(NetworkNatReadings, AGuidTextIsItsLeadingDigitsWithin64Bits)
{
    const struct
    {
        const char* text;
        uint64_t guid;
    } cases[] = {
        {"12345", 12345u},
        {"abc", 0u},
        {"", 0u},
        {"42abc", 42u},
        {" 7", 0u},
        {"18446744073709551615", 18446744073709551615u},
        {"18446744073709551616", 0u}, // one past 64 bits
        {"99999999999999999999", 0u},
        {"000000000000000000000000042", 42u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadGuidText(c.text), c.guid) << c.text;
}

TEST(NetworkNatReadings, OutcomesAreReadByWhatEachCarries)
{
    const struct
    {
        std::vector<unsigned char> bytes;
        bool read;
        bool asked;
        uint64_t target;
    } cases[] = {
        // 74: byte 1, whatever the length; none counts as the other side's.
        {{74, 1}, true, true, 0},
        {{74, 0}, true, false, 0},
        {{74}, true, false, 0},
        {{74, 2, 0, 0, 0, 0, 0, 0, 0, 0, 9}, true, true, 0},
        {{74, 0, 1, 1, 1}, true, false, 0},
        // 73: the first payload bit.
        {{73, 0x80}, true, true, 0},
        {{73, 0x7F}, true, false, 0},
        {{73}, true, false, 0},
        // 69 and 71: the target GUID, big-endian; fewer than 8 bytes of it is too short.
        {{69, 0, 0, 0, 0, 0, 0, 0x30, 0x39}, true, false, 12345},
        {{71, 0x80, 0, 0, 0, 0, 0, 0, 1, 0xEE}, true, false, 0x8000000000000001ull},
        {{69, 0, 0, 0, 0, 0, 0, 0x30}, false, false, 0},
        {{71}, false, false, 0},
        {{70, 1}, false, false, 0},
        {{}, false, false, 0},
    };
    for (const auto& c : cases)
    {
        NatResult result;
        std::string error;
        const bool read = ReadNatResult(c.bytes.data(), uint32_t(c.bytes.size()), result, error);
        const std::string name = c.bytes.empty() ? "empty" : std::to_string(c.bytes[0]) + " of " +
                                                                 std::to_string(c.bytes.size());
        ASSERT_EQ(read, c.read) << name;
        EXPECT_EQ(error.empty(), c.read) << name;
        if (!read)
            continue;
        EXPECT_EQ(result.asked, c.asked) << name;
        EXPECT_EQ(result.target, c.target) << name;
    }
}

} // namespace
