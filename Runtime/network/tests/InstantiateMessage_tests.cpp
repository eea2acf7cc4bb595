// The instantiation message read from bytes laid out by hand: big-endian
// numbers, then the view IDs' 16-bit forms; counts the bits cannot hold,
// negative counts and cut messages are refused.
#include "Runtime/network/objects/InstantiateMessage.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<unsigned char> Message(int32_t count, std::vector<unsigned char> ids)
{
    std::vector<unsigned char> bytes = {0, 0, 0, 7,               // group 7
                                        0, 0, 0, 1, 0, 0, 0, 2,   // the GUID's words
                                        0, 0, 0, 3, 0, 0, 0, 4,   //
                                        2,                        // component 2
                                        0x3F, 0x80, 0, 0, 0x40, 0, 0, 0, 0x40, 0x40, 0, 0, // (1, 2, 3)
                                        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x3F, 0x80, 0, 0}; // identity
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<unsigned char>(uint32_t(count) >> shift));
    bytes.insert(bytes.end(), ids.begin(), ids.end());
    return bytes;
}

TEST(InstantiateMessage, ReadsTheLayoutAndRefusesCountsItCannotHold)
{
    // Allocated IDs 1, 2 and 3: 01, the low byte, 6 bits of the high one.
    const std::vector<unsigned char> three = {0x40, 0x40, 0x40, 0x80, 0x40, 0xC0};
    std::vector<unsigned char> cut = Message(0, {});
    cut.resize(30);
    struct Case
    {
        const char* name;
        std::vector<unsigned char> bytes;
        bool reads;
    };
    const Case cases[] = {
        {"three views", Message(3, three), true},
        {"a count past the bits", Message(4, three), false},
        {"the largest count", Message(0x7FFFFFFF, three), false},
        {"a negative count", Message(-1, three), false},
        {"cut in the pose", cut, false},
    };
    for (const Case& c : cases)
    {
        TransportKit::BitStream stream(c.bytes.data(), uint32_t(c.bytes.size()));
        InstantiateMessage message;
        EXPECT_EQ(ReadInstantiateMessage(stream, message), c.reads) << c.name;
        if (!c.reads)
            continue;
        EXPECT_EQ(message.group, 7);
        EXPECT_TRUE(message.guid == (PrefabGUID{{1, 2, 3, 4}}));
        EXPECT_EQ(message.componentIndex, 2);
        EXPECT_EQ(message.position.y, 2.0f);
        EXPECT_EQ(message.rotation.w, 1.0f);
        EXPECT_EQ(message.viewIDs, (std::vector<NetworkViewID>{NetworkViewID::AllocatedID(1),
                                                               NetworkViewID::AllocatedID(2),
                                                               NetworkViewID::AllocatedID(3)}));
        // And the writer lays out the same bytes.
        TransportKit::BitStream written;
        ASSERT_TRUE(WriteInstantiateMessage(written, message));
        EXPECT_EQ(std::vector<unsigned char>(written.GetData(), written.GetData() + written.GetNumberOfBytesUsed()),
                  c.bytes);
    }
}
} // namespace
