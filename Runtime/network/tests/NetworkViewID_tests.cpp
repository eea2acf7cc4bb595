/*
 * These tests pin down how a view ID travels as bits and how blocks of IDs are shared out between
 * a server and its clients. Limits are checked from both sides: the last value that fits a form
 * and the first that does not. The allocator tests build on the same bound, since an ID of 2^29 or
 * more cannot be written. The last test follows such an ID into the delta stream. Every test
 * builds its own objects, but within the allocator tests the calls depend on the state left by
 * earlier ones.
 */
#include "Runtime/network/bitstream/DeltaBitStream.h"
#include "Runtime/network/viewids/NetworkViewIDAllocator.h"

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using TransportKit::BitStream;

TEST(NetworkViewID, TextFormsAndWireWidths)
{
    EXPECT_EQ(NetworkViewID::AllocatedID(7).ToString(), "AllocatedID: 7");
    EXPECT_EQ(NetworkViewID::SceneID(3, 2).ToString(), "SceneID: 3 Level Prefix: 2");

    struct Case
    {
        NetworkViewID id;
        uint32_t bits; // 0: no wire form
    };
    // The short form has 2 flag bits and 14 of payload: 4 for the prefix and 10 for a scene ID, so
    // 1023 with prefix 15 just fits. The wide form has 3 flag bits and 29 of payload, 15 and 14
    // for a scene ID. An allocated ID has the whole payload to itself.
    const std::vector<Case> cases = {
        {NetworkViewID::SceneID(1023, 15), 16},   {NetworkViewID::SceneID(1024, 0), 32},
        {NetworkViewID::SceneID(5, 16), 32},      {NetworkViewID::SceneID(16383, 32767), 32},
        {NetworkViewID::SceneID(16384, 0), 0},    {NetworkViewID::SceneID(1, 32768), 0},
        {NetworkViewID::AllocatedID(16383), 16},  {NetworkViewID::AllocatedID(16384), 32},
        {NetworkViewID::AllocatedID((1u << 29) - 1), 32}, {NetworkViewID::AllocatedID(1u << 29), 0},
        {NetworkViewID{0, 1, 2}, 0},
    };
    for (const Case& c : cases)
    {
        BitStream stream;
        EXPECT_EQ(c.id.Write(stream), c.bits != 0) << c.id.ToString();
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), c.bits) << c.id.ToString();
        // Starts with values no case uses, so a read that leaves a field untouched cannot compare
        // equal.
        NetworkViewID back{9, 9, 9};
        if (c.bits != 0)
        {
            ASSERT_TRUE(back.Read(stream)) << c.id.ToString();
            EXPECT_EQ(back, c.id);
        }
    }
}

TEST(NetworkViewID, ShortAndUnknownFormsFailAsZeros)
{
    struct Case
    {
        const char* name;
        std::vector<unsigned char> bytes;
        uint32_t bits;
    };
    // 0x40 opens the short allocated form, here one payload bit short. 0x80 opens the wide form,
    // which needs 32 bits. 0xC0 selects the 64-bit form, refused even with all its bits present.
    const std::vector<Case> cases = {
        {"15 bits", {0x40, 0x02}, 15},
        {"wide form in 16 bits", {0x80, 0x00}, 16},
        {"wide form one bit short", {0x80, 0x00, 0x00, 0x00}, 31},
        {"64-bit form", {0xC0, 0, 0, 0, 0, 0, 0, 0}, 64},
    };
    for (const Case& c : cases)
    {
        BitStream whole(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
        BitStream stream;
        std::vector<unsigned char> copy(c.bytes.size());
        // The constructor takes whole bytes, so the bits are copied over to end the stream at
        // exactly 15 or 31.
        whole.ReadBits(copy.data(), c.bits, false);
        stream.WriteBits(copy.data(), c.bits, false);
        NetworkViewID id{4, 5, 6};
        EXPECT_FALSE(id.Read(stream)) << c.name;
        EXPECT_TRUE(id.IsUnassigned()) << c.name;
    }
}

TEST(NetworkViewIDAllocator, ServerFeedsItselfAndOwnsItsBatches)
{
    NetworkViewIDAllocator allocator;
    allocator.Clear(50, 100, 0, -1);
    ASSERT_EQ(allocator.AllocateBatch(0), 0);
    allocator.AddBatchOnServer(0);
    // Batch 0 covers IDs 0 to 49, but 0 is not handed out.
    EXPECT_EQ(allocator.GetAvailable(), 49);
    // (100 - 1 - 49) / 50 + 1
    ASSERT_EQ(allocator.NeedsMoreBatches(), 2);
    // One more batch would give 99, still below the minimum of 100; two give 149.
    for (int i = 0; i < 2; ++i)
        allocator.AddBatchOnServer(allocator.AllocateBatch(0));
    EXPECT_EQ(allocator.AllocateViewID(), NetworkViewID::AllocatedID(1));
    EXPECT_EQ(allocator.AllocateBatch(7), 3);

    struct Owner
    {
        NetworkViewID id;
        int owner;
    };
    // An ID's batch is the ID divided by 50: 150 falls in batch 3, given to player 7, and 200 in
    // batch 4, given to no one.
    for (const Owner& c : std::vector<Owner>{{NetworkViewID::SceneID(3), 0},
                                            {NetworkViewID::AllocatedID(49), 0},
                                            {NetworkViewID::AllocatedID(150), 7},
                                            {NetworkViewID::AllocatedID(200), -1}})
        EXPECT_EQ(allocator.FindOwner(c.id), c.owner) << c.id.ToString();
}

TEST(NetworkViewIDAllocator, ClientCountsRequestedBatchesAsAvailable)
{
    NetworkViewIDAllocator allocator;
    allocator.Clear(50, 100, 0, 4);
    ASSERT_TRUE(allocator.AddBatchOnClient(2));
    ASSERT_TRUE(allocator.AddBatchOnClient(5));
    EXPECT_EQ(allocator.NeedsMoreBatches(), 0);
    EXPECT_EQ(allocator.AllocateViewID(), NetworkViewID::AllocatedID(100));
    // 99 IDs are left, one below the minimum. The requested batch then counts as 50 more, which
    // keeps a client from asking again while the answer is under way.
    ASSERT_EQ(allocator.NeedsMoreBatches(), 1);
    allocator.AddBatchesRequested(1);
    EXPECT_EQ(allocator.NeedsMoreBatches(), 0);
    // 251 lies in the client's own batch 5; 300 lies in none of its batches and is put down to the
    // server, 0.
    EXPECT_EQ(allocator.FindOwner(NetworkViewID::AllocatedID(251)), 4);
    EXPECT_EQ(allocator.FindOwner(NetworkViewID::AllocatedID(300)), 0);

    // IDs run out in order: the rest of batch 2, then batch 5.
    for (int i = 0; i < 49; ++i)
        allocator.AllocateViewID();
    EXPECT_EQ(allocator.AllocateViewID(), NetworkViewID::AllocatedID(250));
}

TEST(NetworkViewIDAllocator, NeverHandsOutAnIdTheWireCannotCarry)
{
    NetworkViewIDAllocator allocator;
    allocator.Clear(50, 100, 0, 1);
    const int limit = allocator.GetBatchLimit();
    // 2^29 / 50 rounds down to 10737418. The last batch ends at 536870899, while the next would
    // run past 2^29 - 1 = 536870911.
    EXPECT_EQ(limit, static_cast<int>((1u << 29) / 50));
    for (int bad : {-1, limit, 1 << 30})
        EXPECT_FALSE(allocator.AddBatchOnClient(bad)) << bad;
    ASSERT_TRUE(allocator.AddBatchOnClient(limit - 1));
    NetworkViewID last;
    for (int i = 0; i < 50; ++i)
        last = allocator.AllocateViewID();
    EXPECT_TRUE(last.IsEncodable());
    EXPECT_TRUE(allocator.AllocateViewID().IsUnassigned());

    NetworkViewIDAllocator server;
    // With 2^28 IDs a batch, only batches 0 and 1 fit below 2^29, so the third request gets -1.
    server.Clear(1 << 28, 1, 0, -1);
    EXPECT_EQ(server.AllocateBatch(0), 0);
    EXPECT_EQ(server.AllocateBatch(0), 1);
    EXPECT_EQ(server.AllocateBatch(0), -1);
}

TEST(DeltaBitStream, RefusalsClearTheNoErrorFlag)
{
    testsupport::LogCapture log;
    BitStream bits;
    std::vector<uint8_t> record;
    DeltaBitStream delta(bits, record, nullptr, 0, false);
    NetworkViewID unencodable = NetworkViewID::AllocatedID(1u << 29);
    delta.Serialize(unencodable);
    EXPECT_FALSE(delta.GetNoErrorOccurred());
    EXPECT_FALSE(delta.GetIsDataWritten());
    // The receiver reads an unchanged bit and keeps its previous ID.
    EXPECT_EQ(bits.GetNumberOfBitsUsed(), 1u);
    EXPECT_EQ(record, std::vector<uint8_t>(12, 0));

    char buffer[4] = {1, 2, 3, 4};
    // A fresh stream is needed, as the first one's flag is already cleared and would prove
    // nothing.
    DeltaBitStream again(bits, record, nullptr, 0, false);
    again.Serialize(buffer, 4);
    EXPECT_FALSE(again.GetNoErrorOccurred());
    EXPECT_TRUE(log.Contains("plain mode only"));

    BitStream plainBits;
    DeltaBitStream plain(plainBits, false);
    plain.Serialize(unencodable);
    EXPECT_FALSE(plain.GetNoErrorOccurred());
    // Plain mode has no unchanged bit to fall back on, so a refused ID leaves the stream empty.
    EXPECT_EQ(plainBits.GetNumberOfBitsUsed(), 0u);
}
