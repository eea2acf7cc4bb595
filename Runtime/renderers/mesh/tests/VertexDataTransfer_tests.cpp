/*
 * Checks how VertexData is read from and written to its stored bytes. StoredVertexData holds the
 * stored fields as plain values, so a test can alter one, encode the lot and pass it to Read,
 * which runs VertexData's own Transfer. The results are compared with known vertices, with the
 * original bytes or, for damaged input, with an empty object and a logged message.
 * PositionsAndColours is the valid two-vertex sample that most of the tests start from. The type
 * tree is checked last, for the same field order that Encode writes.
 */
#include "Runtime/renderers/mesh/VertexData.h"

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/objects/serialize/tests/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using serializetest::Bytes;
using serializetest::ReadWith;
using serializetest::WriteWith;

namespace
{
// The stored form, written out by hand field by field.
struct StoredVertexData
{
    UInt32 currentChannels = 0;
    UInt32 vertexCount = 0;
    // The four bytes of a record are stream, offset, format and number of components; the record's
    // index is the channel number.
    std::vector<std::array<UInt8, 4>> channels;
    struct Stream
    {
        // Encoded without padding, a stream takes 4 + 4 + 1 + 1 + 2 = 12 bytes.
        UInt32 mask, offset;
        UInt8 stride, dividerOp;
        UInt16 frequency;
    };
    std::vector<Stream> streams;
    Bytes blob;

    // Writes the fields in stored order, each array preceded by its element count. It checks
    // nothing, so a damaged sample is encoded as it stands.
    Bytes Encode() const
    {
        Bytes out;
        auto put32 = [&](UInt32 v) {
            // Lowest byte first: 0x05 becomes 05 00 00 00.
            for (int i = 0; i < 4; ++i)
                out.push_back(UInt8(v >> (8 * i)));
        };
        put32(currentChannels);
        put32(vertexCount);
        put32(UInt32(channels.size()));
        for (const auto& channel : channels)
            out.insert(out.end(), channel.begin(), channel.end());
        put32(UInt32(streams.size()));
        for (const Stream& stream : streams)
        {
            put32(stream.mask);
            put32(stream.offset);
            out.push_back(stream.stride);
            out.push_back(stream.dividerOp);
            out.push_back(UInt8(stream.frequency));
            out.push_back(UInt8(stream.frequency >> 8));
        }
        // The size counts the blob alone, without the padding added below.
        put32(UInt32(blob.size()));
        out.insert(out.end(), blob.begin(), blob.end());
        // What precedes the blob is a multiple of four bytes long, so this pads the blob itself:
        // 31 bytes get one zero, 32 get none.
        while (out.size() % 4 != 0)
            out.push_back(0);
        return out;
    }
};

Bytes FloatBytes(std::initializer_list<float> values)
{
    Bytes out;
    for (float value : values)
    {
        UInt8 bytes[4];
        // Takes the host's byte order, which agrees with put32 on a little-endian machine.
        std::memcpy(bytes, &value, 4);
        out.insert(out.end(), bytes, bytes + 4);
    }
    return out;
}

// Positions and colours of two vertices, one stream.
StoredVertexData PositionsAndColours()
{
    StoredVertexData stored;
    // Bits 0 and 2: position and colour.
    stored.currentChannels = 0x05;
    stored.vertexCount = 2;
    // Position is three floats at offset 0; colour is one component of format 2 at offset 12,
    // right behind it. The zero records are the absent channels.
    stored.channels = {{0, 0, 0, 3}, {0, 0, 0, 0}, {0, 12, 2, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    // The first stream holds both channels with a stride of 12 + 4 = 16 bytes, so the two vertices
    // need a blob of 32. The other three streams are unused.
    stored.streams = {{0x05, 0, 16, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}};
    stored.blob = FloatBytes({1, 2, 3});
    stored.blob.insert(stored.blob.end(), {0x11, 0x22, 0x33, 0x44});
    Bytes second = FloatBytes({-1, -2, -3});
    stored.blob.insert(stored.blob.end(), second.begin(), second.end());
    stored.blob.insert(stored.blob.end(), {0xAA, 0xBB, 0xCC, 0xDD});
    return stored;
}

Bytes Write(VertexData& data)
{
    return WriteWith([&](BinaryWriteTransfer& transfer) { data.Transfer(transfer); });
}

// Returns the number of bytes the transfer consumed, which lets a test see whether the whole input
// was taken.
size_t Read(const Bytes& bytes, VertexData& data)
{
    return ReadWith(bytes, [&](BinaryReadTransfer& transfer) { data.Transfer(transfer); });
}
} // namespace

TEST(VertexDataTransfer, WritesTheStoredFormAndReadsItBack)
{
    const Bytes stored = PositionsAndColours().Encode();
    VertexData data;
    ASSERT_EQ(Read(stored, data), stored.size());
    EXPECT_EQ(data.GetVertexCount(), 2u);
    EXPECT_EQ(data.GetChannelMask(), 0x05u);
    EXPECT_EQ(data.GetChannelIterator<Vector3f>(kVertexChannelPosition)[1], Vector3f(-1, -2, -3));
    // The bytes 11 22 33 44 read as one little-endian word give 0x44332211.
    EXPECT_EQ(data.GetChannelIterator<UInt32>(kVertexChannelColor)[0], 0x44332211u);
    // Byte equality holds because the sample's offsets and strides are the very ones a read
    // rebuilds; a sample with other values would not come back the same.
    EXPECT_EQ(Write(data), stored);
}

TEST(VertexDataTransfer, RebuildsOffsetsFromTheMasksAndFormats)
{
    // Stored offsets and strides are wrong; the masks and formats decide.
    StoredVertexData stored = PositionsAndColours();
    // Byte 1 of the colour record is its offset, really 12.
    stored.channels[2][1] = 40;
    stored.streams[0].stride = 99;
    stored.streams[0].offset = 64;
    VertexData data;
    Read(stored.Encode(), data);
    EXPECT_EQ(data.GetStream(0).stride, 16);
    EXPECT_EQ(data.GetStream(0).offset, 0u);
    EXPECT_EQ(data.GetChannel(kVertexChannelColor).offset, 12);
    // The second colour lies at byte 16 + 12 = 28. Trusting the stored 64, 99 and 40 would lead
    // far outside the 32-byte blob.
    EXPECT_EQ(data.GetChannelIterator<UInt32>(kVertexChannelColor)[1], 0xDDCCBBAAu);
}

TEST(VertexDataTransfer, OldDataWithoutStreamsIsOneStreamOfFloats)
{
    StoredVertexData stored;
    // Bits 0 and 3, position and uv0. Both arrays are encoded with a count of zero, so this mask
    // alone describes the blob: 12 + 8 = 20 bytes for one vertex.
    stored.currentChannels = 0x09;
    stored.vertexCount = 1;
    stored.blob = FloatBytes({1, 2, 3, 0.5f, 0.25f});
    VertexData data;
    Read(stored.Encode(), data);
    EXPECT_EQ(data.GetChannelMask(), 0x09u);
    EXPECT_EQ(data.GetStream(0).stride, 20);
    EXPECT_EQ(data.GetChannel(kVertexChannelTexCoord0).offset, 12);
    EXPECT_EQ(data.GetChannelIterator<Vector2f>(kVertexChannelTexCoord0)[0], Vector2f(0.5f, 0.25f));
}

// Vertex data may come from downloaded bundles: what its layout needs must be there.
TEST(VertexDataTransfer, RefusesDataItsLayoutDoesNotFit)
{
    struct Case
    {
        const char* name;
        void (*damage)(StoredVertexData&);
        // A part of the expected log text: "need" where the layout is valid but the blob is too
        // small, "out of range" where the layout itself cannot be accepted.
        const char* message;
    };
    // Each case changes one field of the valid sample. 100000 vertices would need 1600000 bytes
    // against the 32 present, and 0xFFFFFFFF vertices of 16 bytes overflow a 32-bit size. Mask
    // 0x01 in the second stream claims the position that the first already holds.
    const Case cases[] = {
        {"blob shorter than the vertices", [](StoredVertexData& s) { s.vertexCount = 100000; }, "need"},
        {"blob one byte short", [](StoredVertexData& s) { s.blob.pop_back(); }, "need"},
        {"unknown format", [](StoredVertexData& s) { s.channels[2][2] = 7; }, "out of range"},
        {"too many components", [](StoredVertexData& s) { s.channels[0][3] = 200; }, "out of range"},
        {"channel in two streams", [](StoredVertexData& s) { s.streams[1].mask = 0x01; }, "out of range"},
        {"size beyond 32 bits", [](StoredVertexData& s) { s.vertexCount = 0xFFFFFFFF; }, "out of range"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so a message from an earlier one cannot satisfy this one.
        testsupport::LogCapture log;
        StoredVertexData stored = PositionsAndColours();
        c.damage(stored);
        Bytes bytes = stored.Encode();
        // These four bytes stand for whatever follows the vertex data in a larger stream. The read
        // must stop right before them even on refusal, or the next object would be read from the
        // wrong place.
        bytes.insert(bytes.end(), {1, 2, 3, 4});
        VertexData data;
        // The read goes on past the refused blob.
        EXPECT_EQ(Read(bytes, data), bytes.size() - 4);
        EXPECT_TRUE(log.Contains(c.message)) << (log.Count() ? log.Entries()[0].message : "nothing logged");
        // A refused read leaves the object wholly empty, with no count or mask that would promise
        // vertices the null pointer cannot supply.
        EXPECT_EQ(data.GetVertexCount(), 0u);
        EXPECT_EQ(data.GetChannelMask(), 0u);
        EXPECT_EQ(data.GetDataPtr(), nullptr);
    }
}

TEST(VertexDataTransfer, IgnoresChannelArraysOfAnotherLength)
{
    StoredVertexData stored = PositionsAndColours();
    // Five records where six are expected.
    stored.channels.pop_back();
    VertexData data;
    testsupport::LogCapture log;
    Read(stored.Encode(), data);
    // The records stay empty, so the streams name channels without components.
    EXPECT_EQ(data.GetChannelMask(), 0x05u);
    // Stride and colour format are the same as six intact records give: 12 bytes of position and 4
    // of colour.
    EXPECT_EQ(data.GetStream(0).stride, 16);
    EXPECT_EQ(data.GetChannel(kVertexChannelColor).format, kChannelFormatColor);
}

TEST(VertexDataTransfer, TypeTreeNamesTheStoredFields)
{
    VertexData data;
    TypeTree tree;
    GenerateTypeTree(data, "VertexData", tree);
    std::vector<std::string> fields;
    // Name and type are joined into one string so that a failure prints both for the field that
    // differs.
    for (const TypeTree& child : tree.m_Children)
        fields.push_back(std::string(child.m_Name.c_str()) + ":" + child.m_Type.c_str());
    EXPECT_EQ(fields, (std::vector<std::string>{"m_CurrentChannels:unsigned int", "m_VertexCount:unsigned int",
                                                "m_Channels:vector", "m_Streams:vector", "m_DataSize:TypelessData"}));
    // A vector appears in the tree as an Array node whose data child describes one element.
    const TypeTree* stream = tree.FindByPath("m_Streams.Array.data");
    ASSERT_NE(stream, nullptr);
    std::vector<std::string> streamFields;
    for (const TypeTree& child : stream->m_Children)
        streamFields.push_back(child.m_Name.c_str());
    EXPECT_EQ(streamFields, (std::vector<std::string>{"channelMask", "offset", "stride", "dividerOp", "frequency"}));
}
