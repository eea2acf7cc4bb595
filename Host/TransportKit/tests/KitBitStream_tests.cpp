/*
 * Checks the kit's bit-level serialisation from single bits up to text and address forms. The
 * layout table compares written bytes with constants, so a change to the wire format shows even
 * where writer and reader still agree with each other. The later tests write and then read in the
 * same order, because the stream carries no field markers, and they also give short or false input
 * to see that a refusal leaves the read position alone. The last test covers the text forms of
 * addresses and GUIDs, which use no stream.
 */
#include "TransportKit/BitStream.h"
#include "TransportKit/KitTypes.h"
#include "TransportKit/StringCompressor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace TransportKit;

namespace
{

// Builds the input of the string-limit case: 2100 copies of a two-byte character give 4200 bytes,
// enough to pass a limit of 4096.
std::string Repeat(const std::string& text, int count)
{
    std::string result;
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

// Copies the bytes in use, counting a partly filled last byte as a whole one. Three bits therefore
// compare as one byte, with the unused low bits expected to be zero.
std::vector<unsigned char> Bytes(const BitStream& stream)
{
    return std::vector<unsigned char>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}

// One row of the layout table: a write on a fresh stream and the exact result it must leave.
struct LayoutCase
{
    const char* name;
    std::function<void(BitStream&)> write;
    std::vector<unsigned char> bytes;
    // Checked apart from the bytes, since padding hides the length: one bit and eight bits can
    // both give the single byte 0x80.
    uint32_t bits;
};

} // namespace

// Bytes worked out by hand from the layout: bits fill from the most
// significant bit down, numbers go big-endian, right-aligned fields take the
// low bits of their last byte.
TEST(BitStream, LayoutOfEachWriteKind)
{
    // In the u16 case after three bits, 001 is followed by 1010101111001101, which regroups as
    // 00110101 01111001 101 plus padding: 0x35, 0x79, 0xA0. The 14-bit case views a uint32_t as
    // memory, so its expectation holds for a little-endian host: 0x34 goes whole, then the low six
    // bits of 0x12 (010010) become 0x48.
    const std::vector<LayoutCase> cases = {
        {"one bit", [](BitStream& s) { s.Write1(); }, {0x80}, 1},
        {"bits 1 0 1", [](BitStream& s) { s.Write1(); s.Write0(); s.Write1(); }, {0xA0}, 3},
        {"u16 big-endian", [](BitStream& s) { s.Write(uint16_t(0x1234)); }, {0x12, 0x34}, 16},
        {"i32 big-endian", [](BitStream& s) { s.Write(int32_t(-2)); }, {0xFF, 0xFF, 0xFF, 0xFE}, 32},
        {"u64 big-endian", [](BitStream& s) { s.Write(uint64_t(0x0102030405060708ull)); },
         {1, 2, 3, 4, 5, 6, 7, 8}, 64},
        {"float 1.0", [](BitStream& s) { s.Write(1.0f); }, {0x3F, 0x80, 0x00, 0x00}, 32},
        {"u8 after one bit straddles", [](BitStream& s) { s.Write1(); s.Write(uint8_t(0xFF)); }, {0xFF, 0x80}, 9},
        {"u16 after three bits", [](BitStream& s) { s.Write0(); s.Write0(); s.Write1(); s.Write(uint16_t(0xABCD)); },
         {0x35, 0x79, 0xA0}, 19},
        {"10 right-aligned bits of 0x3FF",
         [](BitStream& s) { const uint32_t v = 0x3FF; s.WriteBits(reinterpret_cast<const unsigned char*>(&v), 10); },
         {0xFF, 0xC0}, 10},
        {"14 right-aligned bits of 0x1234 (low byte first)",
         [](BitStream& s) { const uint32_t v = 0x1234; s.WriteBits(reinterpret_cast<const unsigned char*>(&v), 14); },
         {0x34, 0x48}, 14},
        {"4 right-aligned bits after two marker bits",
         [](BitStream& s) { s.Write0(); s.Write1(); const uint8_t v = 0x0B; s.WriteBits(&v, 4); }, {0x6C}, 6},
        {"raw bytes keep memory order", [](BitStream& s) { s.Write("\x01\x02", 2); }, {0x01, 0x02}, 16},
        // A number's bytes and a longer block are copied by different paths.
        {"nine raw bytes after a u64",
         [](BitStream& s) {
             s.Write(uint64_t(0x0102030405060708ull));
             s.Write("\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10\x11", 9);
         },
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, 136},
    };
    for (const LayoutCase& c : cases)
    {
        BitStream stream;
        c.write(stream);
        EXPECT_EQ(Bytes(stream), c.bytes) << c.name;
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), c.bits) << c.name;
    }
}

TEST(BitStream, ReadsBackUnalignedValuesAndRefusesShortReads)
{
    BitStream stream;
    // This single bit puts each later value off a byte boundary, so the reads have to join bits
    // from neighbouring bytes.
    stream.Write1();
    stream.Write(int32_t(-123456));
    stream.Write(0.1f);
    stream.Write(uint64_t(~0ull - 5));
    const uint32_t v = 0x15A5;
    stream.WriteBits(reinterpret_cast<const unsigned char*>(&v), 13);

    bool bit = false;
    int32_t i = 0;
    float f = 0;
    uint64_t u = 0;
    // Starts at zero because 13 bits fill just the two low bytes; the comparison below covers all
    // four.
    uint32_t back = 0;
    ASSERT_TRUE(stream.ReadBit(bit));
    ASSERT_TRUE(stream.Read(i));
    ASSERT_TRUE(stream.Read(f));
    ASSERT_TRUE(stream.Read(u));
    ASSERT_TRUE(stream.ReadBits(reinterpret_cast<unsigned char*>(&back), 13));
    EXPECT_TRUE(bit);
    EXPECT_EQ(i, -123456);
    EXPECT_EQ(f, 0.1f);
    EXPECT_EQ(u, ~0ull - 5);
    // 0x15A5 already fits in 13 bits, so the mask changes nothing here; it states which bits were
    // sent.
    EXPECT_EQ(back, v & 0x1FFFu);
    EXPECT_EQ(stream.GetNumberOfUnreadBits(), 0u);

    // A read past the end fails and moves nothing.
    BitStream shortStream;
    // Holds 16 bits, so a 32-bit read must fail with the offset still at 0, and skipping 17 bits
    // is one too many.
    shortStream.Write(uint16_t(7));
    uint32_t tooWide = 0;
    EXPECT_FALSE(shortStream.Read(tooWide));
    EXPECT_EQ(shortStream.GetReadOffset(), 0u);
    EXPECT_FALSE(shortStream.IgnoreBits(17));
}

TEST(BitStream, AppendsAnotherStreamsUnreadBits)
{
    BitStream first;
    first.Write1();
    first.Write(uint8_t(0x5A));
    first.Write0();
    bool skipped = false;
    // Moves the read position past the leading 1, so the append below must start at the second
    // bit.
    first.ReadBit(skipped);

    BitStream joined;
    joined.Write0();
    joined.Write(first);
    EXPECT_EQ(joined.GetNumberOfBitsUsed(), 10u);
    // The nine unread bits are 01011010 and 0. After the 0 already in the joined stream they give
    // 00101101 00, which is 0x2D, 0x00 over ten bits.
    EXPECT_EQ(Bytes(joined), (std::vector<unsigned char>{0x2D, 0x00}));
}

TEST(StringCompressor, CutsAtCharacterBoundariesAndRefusesBadLengths)
{
    struct Case
    {
        const char* name;
        std::string text;
        int limit;
        std::string kept;
    };
    const std::string euro = "\xE2\x82\xAC"; // three bytes
    // The limit counts one byte more than may be kept. With limit 5, four bytes would end inside
    // the three-byte character, so the cut falls back to 2; limit 6 leaves room for all five. With
    // limit 4096 the odd 4095 holds 2047 two-byte characters, or 4094 bytes.
    const std::vector<Case> cases = {
        {"short text whole", "abc", 4096, "abc"},
        {"cut at limit - 1", "abcdef", 4, "abc"},
        {"never splits a character", "ab" + euro, 5, "ab"},
        {"keeps a character that fits", "ab" + euro, 6, "ab" + euro},
        {"4,095 bytes of two-byte characters", Repeat("\xC3\xA9", 2100), 4096, Repeat("\xC3\xA9", 2047)},
        {"limit 1 keeps nothing", "abc", 1, ""},
    };
    for (const Case& c : cases)
    {
        BitStream stream;
        StringCompressor::Instance()->EncodeString(c.text.c_str(), c.limit, &stream);
        std::string back;
        ASSERT_TRUE(StringCompressor::Instance()->DecodeString(&back, c.limit, &stream)) << c.name;
        EXPECT_EQ(back, c.kept) << c.name;
        // The 16-bit length is written even when no text is kept, so limit 1 still yields 16 bits
        // that decode to an empty string.
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), 16 + 8 * c.kept.size()) << c.name;
    }

    // A length longer than the bytes left, or not below the limit, is refused
    // before anything is allocated, and the read position stays.
    BitStream lying;
    lying.Write(uint16_t(60000));
    lying.Write("ab", 2);
    std::string back = "old";
    // The limit of 65536 lets a length of 60000 through, so the refusal must come from the two
    // bytes that are really left.
    EXPECT_FALSE(StringCompressor::Instance()->DecodeString(&back, 65536, &lying));
    EXPECT_EQ(back, "");
    EXPECT_EQ(lying.GetReadOffset(), 0u);
    BitStream tooLong;
    StringCompressor::Instance()->EncodeString("abcdef", 100, &tooLong);
    // Six bytes against a limit of 6: the length must be below the limit, not equal to it.
    EXPECT_FALSE(StringCompressor::Instance()->DecodeString(&back, 6, &tooLong));
}

TEST(SystemAddress, TextForms)
{
    struct Case
    {
        const char* text;
        bool ok;
        std::string back;
    };
    const std::vector<Case> cases = {
        {"10.0.0.1:25000", true, "10.0.0.1:25000"},
        {"192.168.1.2", true, "192.168.1.2:7"},
        {"LocalHost", true, "127.0.0.1:7"},
        {"1.2.3.4:70000", false, "9.9.9.9:7"},
        {"1.2.3.4:x", false, "9.9.9.9:7"},
        {"", false, "9.9.9.9:7"},
        {"no-such-host.invalid", false, "9.9.9.9:7"},
    };
    for (const Case& c : cases)
    {
        SystemAddress address;
        ASSERT_TRUE(address.FromString("9.9.9.9"));
        address.port = 7;
        EXPECT_EQ(address.FromString(c.text), c.ok) << c.text;
        EXPECT_EQ(address.ToString(), c.back) << c.text;
    }
    EXPECT_EQ(UNASSIGNED_SYSTEM_ADDRESS.ToString(), "UNASSIGNED_SYSTEM_ADDRESS");

    KitGUID guid;
    EXPECT_TRUE(guid.FromString("18446744073709551614"));
    EXPECT_EQ(guid.ToString(), "18446744073709551614");
    // This is 2^64, one more than 64 bits can hold. The next two matter because C's strtoull would
    // take "-1" by wrapping it and would stop quietly at the "a" of "12a".
    EXPECT_FALSE(guid.FromString("18446744073709551616"));
    EXPECT_FALSE(guid.FromString("-1"));
    EXPECT_FALSE(guid.FromString("12a"));
}
