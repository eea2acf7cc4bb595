/*
 * Checks the text form of a UUID and the fixed bits and distinctness of new ones.
 */
#include "Runtime/core/utilities/UUID.h"

#include <gtest/gtest.h>

#include <set>

TEST(UUID, TextReadsFourLittleEndianWords)
{
    UUIDBytes bytes = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                       0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
    // Each group of four bytes is printed as one number, last byte first: 00 11 22 33 becomes
    // 33221100.
    EXPECT_EQ(UUIDToString(bytes), "3322110077665544bbaa9988ffeeddcc");
    EXPECT_EQ(UUIDToString(UUIDBytes{}), std::string(32, '0'));
}

TEST(UUID, NewUUIDsAreRandomVersion4AndDistinct)
{
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i)
    {
        UUIDBytes id = CreateUUID();
        // The version is the high half of byte 6; the variant is the top two bits of byte 8,
        // binary 10.
        EXPECT_EQ(id[6] >> 4, 4);
        EXPECT_EQ(id[8] >> 6, 2);
        std::string text = UUIDToString(id);
        EXPECT_EQ(text.size(), 32u);
        EXPECT_EQ(text.find_first_not_of("0123456789abcdef"), std::string::npos);
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 1000u);
}
