// The server's initialisation message comes from the wire: its counts are
// checked before anything is allocated or looped over.

#include "Runtime/network/protocol/NetworkMessages.h"

#include <gtest/gtest.h>

using TransportKit::BitStream;

namespace
{

BitStream Message(int32_t batchSize, int32_t count, std::vector<int32_t> batches)
{
    BitStream stream;
    for (int32_t value : {1, 0, 7, batchSize, count})
        stream.Write(value);
    for (int32_t batch : batches)
        stream.Write(batch);
    return stream;
}

} // namespace

TEST(ClientInitMessage, RefusesWhatTheWireCannotMean)
{
    struct Case
    {
        const char* name;
        BitStream stream;
        bool ok;
    };
    std::vector<Case> cases;
    cases.push_back({"two batches", Message(50, 2, {1, 2}), true});
    cases.push_back({"batch size 0", Message(0, 1, {1}), false});
    cases.push_back({"negative batch size", Message(-50, 1, {1}), false});
    cases.push_back({"a count past the bits left", Message(50, 1000000000, {1, 2}), false});
    cases.push_back({"negative count", Message(50, -1, {}), false});
    cases.push_back({"negative batch", Message(50, 1, {-3}), false});
    cases.push_back({"a batch past the ID space", Message(50, 1, {(1 << 29) / 50}), false});
    cases.push_back({"last batch of the ID space", Message(50, 1, {(1 << 29) / 50 - 1}), true});
    BitStream cut;
    cut.Write(int32_t(1));
    cases.push_back({"cut short", cut, false});
    for (Case& c : cases)
    {
        ClientInitMessage message;
        std::string error;
        EXPECT_EQ(ReadClientInit(c.stream, message, error), c.ok) << c.name;
        EXPECT_EQ(error.empty(), c.ok) << c.name << ": " << error;
    }
}

TEST(ClientInitMessage, BatchCountFollowsTheMinimum)
{
    struct Case
    {
        int minimum;
        int count;
    };
    for (const Case& c : std::vector<Case>{{100, 2}, {101, 3}, {1, 1}, {50, 1}, {51, 2}, {0, 1}, {-5, 1}})
        EXPECT_EQ(ClientBatchCount(c.minimum, 50), c.count) << c.minimum;

    // A time-stamped packet is dispatched by byte 9 from 10 bytes on.
    const unsigned char nine[9] = {27, 0, 0, 0, 0, 0, 0, 0, 129};
    const unsigned char ten[10] = {27, 0, 0, 0, 0, 0, 0, 0, 0, 129};
    EXPECT_EQ(DispatchIdentifier(nine, 9), 27);
    EXPECT_EQ(DispatchIdentifier(ten, 10), 129);
}
