#include "Runtime/core/utilities/VersionNumber.h"

#include <gtest/gtest.h>

TEST(VersionNumber, PacksFieldsIntoOrderedNumbers)
{
    struct Case
    {
        const char* text;
        uint32_t number;
    };
    const Case cases[] = {
        {"10.2.3b45", 0x10236045},
        {"2.6.1", 0x02618000},
        {"4", 0x04008000},
        {"", 0},
        {"4.3", 0x04308000},
        {"4.3.1f2", 0x04318002},
        {"4.5.0a123", 0x04504123},
        {"4.5.0p1234", 0x0450A123}, // three build digits at most
        {"3.5.7d1", 0x03572001},
        {"3.5.7R", 0x03578000},
        {"3.5.7x9", 0x03570009},    // an unknown letter is release 0
        {"4.1.", 0x04100000},       // a "." with nothing after is taken as the release letter
        {"19.1", 0x01000000},       // 9 does not continue the major number
        {"4.2.1f3 beta", 0x04218003},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetNumericVersion(c.text), c.number) << c.text << std::hex << " got 0x" << GetNumericVersion(c.text);
    EXPECT_EQ(GetNumericVersion(nullptr), 0u);
}

TEST(VersionNumber, LaterVersionsCompareGreater)
{
    const char* const ordered[] = {"3.5.7f1", "4.0.0a1", "4.0.0b2", "4.0.0f1", "4.0.1", "4.3.0p1", "10.0.0"};
    for (size_t i = 1; i < std::size(ordered); ++i)
        EXPECT_LT(GetNumericVersion(ordered[i - 1]), GetNumericVersion(ordered[i])) << ordered[i];
}
