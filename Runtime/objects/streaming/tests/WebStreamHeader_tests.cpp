/*
 * Checks the web stream header parser, the directory reader and the CRC-32 functions against bytes
 * laid out by hand. HeaderFields and Directory write big-endian input; ParseExact and ReadExact
 * copy it to the heap and pass begin and end pointers to the code under test. The default
 * HeaderFields describe a header that parses completely, and the header tests start from them and
 * alter fields or drop bytes. Three parse results are told apart: complete, needs more data and
 * invalid. The directory reader gives only success or failure, and must leave an empty list when
 * it fails.
 */
#include "Runtime/objects/streaming/Crc32.h"
#include "Runtime/objects/streaming/WebStreamDirectory.h"
#include "Runtime/objects/streaming/WebStreamHeader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
/// Header fields as written; Bytes () lays them out, header size filled in
/// unless given.
struct HeaderFields
{
    std::string signature = "VeltoWeb";
    UInt32 formatVersion = 3;
    UInt32 required = 2;
    std::vector<std::pair<UInt32, UInt32>> levels = {{100, 200}, {300, 600}};
    // Since 0 means no override, a count of zero is written by clearing levels instead.
    UInt32 levelCountOverride = 0;  // 0: the number of rows
    UInt32 completeFileSize = 5000;
    long headerSize = -1;           // -1: the real size
    size_t cut = 0;                 // bytes dropped from the end

    std::vector<UInt8> Bytes() const
    {
        auto build = [&](UInt32 size) {
            std::vector<UInt8> out;
            auto u32 = [&](UInt32 value) {
                for (int shift = 24; shift >= 0; shift -= 8)
                    out.push_back(static_cast<UInt8>(value >> shift));
            };
            auto text = [&](const std::string& value) {
                out.insert(out.end(), value.begin(), value.end());
                out.push_back(0);
            };
            text(signature);
            u32(formatVersion);
            text("first");
            text("second");
            u32(7);
            u32(size);
            u32(required);
            u32(levelCountOverride != 0 ? levelCountOverride : static_cast<UInt32>(levels.size()));
            for (const auto& [compressedEnd, uncompressedEnd] : levels)
            {
                u32(compressedEnd);
                u32(uncompressedEnd);
            }
            // Version 1 stops after the level table, version 2 adds the file size and version 3
            // one more value. With the default strings and levels that makes 58, 62 and 66 bytes.
            if (formatVersion >= 2)
                u32(completeFileSize);
            if (formatVersion >= 3)
                u32(1234);
            return out;
        };
        // The size field takes four bytes whatever it holds, so a first pass with 0 finds the
        // length that the second pass writes. For the defaults: 9 + 4 + 6 + 7 for signature,
        // version and texts, 16 for four numbers, 16 for two levels and 8 for the tail, 66 in all.
        std::vector<UInt8> bytes = build(0);
        bytes = build(headerSize >= 0 ? static_cast<UInt32>(headerSize) : static_cast<UInt32>(bytes.size()));
        // The clamp keeps the unsigned subtraction from wrapping when cut exceeds the length. The
        // size field was written before the cut, so it still states the uncut length unless
        // headerSize replaced it.
        bytes.resize(bytes.size() - std::min(cut, bytes.size()));
        return bytes;
    }
};

/// Parses from a heap copy of exactly the bytes, so a read past the end is
/// caught by the address sanitizer.
int ParseExact(const std::vector<UInt8>& bytes, WebStreamHeader& header)
{
    std::unique_ptr<UInt8[]> exact(new UInt8[std::max<size_t>(bytes.size(), 1)]);
    // An empty vector may return a null data pointer, which memcpy must not get even for zero
    // bytes.
    if (!bytes.empty())
        std::memcpy(exact.get(), bytes.data(), bytes.size());
    return WebStreamHeader::Parse(header, exact.get(), exact.get() + bytes.size());
}

// Takes an explicit length so that a case can include the literal's terminating NUL (9 for
// "VeltoWeb") or leave it out (8).
std::vector<UInt8> Text(const char* text, size_t length)
{
    return std::vector<UInt8>(text, text + length);
}
} // namespace

TEST(WebStreamHeader, ReadsEveryFieldOfACompleteHeader)
{
    HeaderFields fields;
    const std::vector<UInt8> bytes = fields.Bytes();
    WebStreamHeader header;
    ASSERT_EQ(ParseExact(bytes, header), kWebStreamHeaderComplete);
    EXPECT_TRUE(header.m_Parsed);
    EXPECT_TRUE(header.m_Compressed);
    EXPECT_EQ(header.m_FormatVersion, 3u);
    EXPECT_EQ(header.m_FirstVersion, "first");
    EXPECT_EQ(header.m_SecondVersion, "second");
    EXPECT_EQ(header.m_UnusedValue, 7u);
    EXPECT_EQ(header.m_HeaderSize, bytes.size());
    EXPECT_EQ(header.m_RequiredLevelCount, 2u);
    ASSERT_EQ(header.m_Levels.size(), 2u);
    EXPECT_EQ(header.m_Levels[1].compressedEnd, 300u);
    EXPECT_EQ(header.m_Levels[1].uncompressedEnd, 600u);
    EXPECT_EQ(header.m_CompleteFileSize, 5000u);

    // Only the signature changes, so the differing m_Compressed can come from nothing else.
    fields.signature = "VeltoRaw";
    WebStreamHeader stored;
    ASSERT_EQ(ParseExact(fields.Bytes(), stored), kWebStreamHeaderComplete);
    EXPECT_FALSE(stored.m_Compressed);
}

TEST(WebStreamHeader, EveryCutOffPrefixAsksForMoreData)
{
    for (UInt32 version : {1u, 2u, 3u})
    {
        HeaderFields fields;
        fields.formatVersion = version;
        const std::vector<UInt8> bytes = fields.Bytes();
        // Starts at no bytes and stops one short of the whole header, so a cut falls inside every
        // field and between all neighbours. A result of invalid for any length would make a slow
        // download fail.
        for (size_t length = 0; length < bytes.size(); ++length)
        {
            WebStreamHeader header;
            const std::vector<UInt8> prefix(bytes.begin(), bytes.begin() + static_cast<long>(length));
            EXPECT_EQ(ParseExact(prefix, header), kWebStreamHeaderNeedsMoreData)
                << "version " << version << ", " << length << " of " << bytes.size() << " bytes";
            EXPECT_FALSE(header.m_Parsed);
        }
    }
}

TEST(WebStreamHeader, EdgeCases)
{
    struct Case
    {
        const char* what;
        std::vector<UInt8> bytes;
        int result;
    };
    auto with = [](auto change) {
        HeaderFields fields;
        change(fields);
        return fields.Bytes();
    };
    const Case cases[] = {
        {"signature alone", Text("VeltoWeb", 9), kWebStreamHeaderNeedsMoreData},
        {"signature without its NUL", Text("VeltoWeb", 8), kWebStreamHeaderNeedsMoreData},
        {"other signature, as soon as its NUL is seen", Text("VeltoZip", 9), kWebStreamHeaderInvalid},
        {"other signature with a whole header", with([](HeaderFields& f) { f.signature = "VeltoZip"; }),
         kWebStreamHeaderInvalid},
        {"header size beyond the bytes given", with([](HeaderFields& f) { f.headerSize = 4096; }),
         kWebStreamHeaderNeedsMoreData},
        {"more required levels than levels", with([](HeaderFields& f) { f.required = 3; }), kWebStreamHeaderInvalid},
        // A count no buffer of this size can hold is never sized for.
        {"level count far beyond the bytes", with([](HeaderFields& f) {
             // At 8 bytes a level this count needs 0x200000000 bytes, which is 0 in 32-bit
             // arithmetic. The required count of 1 and the header size of 40 keep the checks on
             // those two fields from deciding the result first.
             f.levelCountOverride = 0x40000000;
             f.required = 1;
             f.headerSize = 40;
         }),
         kWebStreamHeaderNeedsMoreData},
        {"version 2 with the file size cut off", with([](HeaderFields& f) {
             // A header size of 20 is well below the 58 bytes left after the cut, so the size
             // check passes and the missing file size itself has to be noticed.
             f.formatVersion = 2;
             f.headerSize = 20;
             f.cut = 4;
         }),
         kWebStreamHeaderNeedsMoreData},
        {"version 3 with the directory size cut off", with([](HeaderFields& f) {
             // Leaves 64 of 66 bytes, so the last value has two of its four bytes.
             f.headerSize = 20;
             f.cut = 2;
         }),
         kWebStreamHeaderNeedsMoreData},
        {"no levels at all", with([](HeaderFields& f) {
             // Both counts are zero here, which still satisfies required not exceeding the level
             // count.
             f.levels.clear();
             f.required = 0;
         }),
         kWebStreamHeaderComplete},
    };
    for (const Case& c : cases)
    {
        WebStreamHeader header;
        EXPECT_EQ(ParseExact(c.bytes, header), c.result) << c.what;
    }
}

TEST(WebStreamHeader, Version1HasNoFileSizeAndReadsNothingAfterTheLevels)
{
    HeaderFields fields;
    fields.formatVersion = 1;
    const std::vector<UInt8> bytes = fields.Bytes();  // ends right after the level table
    WebStreamHeader header;
    // A value set beforehand shows that parsing writes the 0 itself for version 1 rather than
    // leaving the member alone.
    header.m_CompleteFileSize = 99;
    ASSERT_EQ(ParseExact(bytes, header), kWebStreamHeaderComplete);
    EXPECT_EQ(header.m_CompleteFileSize, 0u);
    EXPECT_EQ(header.m_Levels.size(), 2u);
}

TEST(WebStreamHeader, SkipsBytesBetweenTheFieldsAndTheHeaderSize)
{
    HeaderFields fields;
    std::vector<UInt8> bytes = fields.Bytes();
    const size_t realSize = bytes.size();
    // The first Bytes call only measures the header. The second states 82 instead of 66, and the
    // resize below supplies those 16 extra bytes, without which the parser would ask for more
    // data.
    fields.headerSize = static_cast<long>(realSize + 16);
    bytes = fields.Bytes();
    bytes.resize(realSize + 16, 0xEE);
    WebStreamHeader header;
    ASSERT_EQ(ParseExact(bytes, header), kWebStreamHeaderComplete);
    EXPECT_EQ(header.m_HeaderSize, realSize + 16);
    EXPECT_EQ(header.m_CompleteFileSize, 5000u);
}

namespace
{
// Lays out the row count, then for each row the name with its NUL, the offset and the size.
// Nothing is checked, so impossible ranges can be written too.
std::vector<UInt8> Directory(const std::vector<std::tuple<std::string, UInt32, UInt32>>& rows)
{
    std::vector<UInt8> out;
    auto u32 = [&](UInt32 value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<UInt8>(value >> shift));
    };
    u32(static_cast<UInt32>(rows.size()));
    for (const auto& [name, offset, size] : rows)
    {
        out.insert(out.end(), name.begin(), name.end());
        out.push_back(0);
        u32(offset);
        u32(size);
    }
    return out;
}

bool ReadExact(const std::vector<UInt8>& bytes, UInt32 decodedSize, std::vector<WebStreamDirectoryEntry>& entries)
{
    std::unique_ptr<UInt8[]> exact(new UInt8[std::max<size_t>(bytes.size(), 1)]);
    if (!bytes.empty())
        std::memcpy(exact.get(), bytes.data(), bytes.size());
    return ReadWebStreamDirectory(exact.get(), exact.get() + bytes.size(), decodedSize, entries);
}
} // namespace

TEST(WebStreamDirectory, ReadsNamesAndRanges)
{
    std::vector<WebStreamDirectoryEntry> entries;
    // The second file is empty and starts at 50, exactly the decoded size, which is still in
    // range.
    ASSERT_TRUE(ReadExact(Directory({{"CAB-one", 40, 10}, {"CAB-one.resS", 50, 0}}), 50, entries));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "CAB-one");
    EXPECT_EQ(entries[0].start, 40u);
    EXPECT_EQ(entries[0].end, 50u);
    EXPECT_EQ(entries[1].name, "CAB-one.resS");
    EXPECT_EQ(entries[1].start, 50u);
    EXPECT_EQ(entries[1].end, 50u);

    // Reuses the filled vector, so the earlier two entries must be gone after a successful read of
    // no rows.
    ASSERT_TRUE(ReadExact(Directory({}), 0, entries));
    EXPECT_TRUE(entries.empty());
}

TEST(WebStreamDirectory, RefusesCutOffAndOutOfRangeDirectories)
{
    // 25 bytes: count 0-3, "a" with NUL 4-5, its offset 6-9 and size 10-13, "bb" with NUL 14-16,
    // its offset 17-20 and size 21-24. Keeping 5 bytes loses the first NUL, 8 splits the first
    // offset, 22 the last size and 19 the last offset.
    const std::vector<UInt8> whole = Directory({{"a", 20, 5}, {"bb", 25, 5}});
    struct Case
    {
        const char* what;
        std::vector<UInt8> bytes;
        UInt32 decodedSize;
    };
    // The last file of whole ends at 25 + 5 = 30, one past a decoded size of 29. In the wrapping
    // case 0xFFFFFFF0 + 0x20 is 0x10 in 32 bits, which would look in range. The huge count is
    // followed by one complete row, so reading fails only at the second.
    const Case cases[] = {
        {"no count", {}, 100},
        {"count cut", {0, 0}, 100},
        {"name cut", std::vector<UInt8>(whole.begin(), whole.begin() + 5), 100},
        {"offset cut", std::vector<UInt8>(whole.begin(), whole.begin() + 8), 100},
        {"size cut", std::vector<UInt8>(whole.begin(), whole.end() - 3), 100},
        {"last entry's offset cut", std::vector<UInt8>(whole.begin(), whole.end() - 6), 100},
        {"file ends past the decoded data", whole, 29},
        {"offset past the decoded data", Directory({{"a", 200, 0}}), 100},
        {"offset plus size wraps around", Directory({{"a", 0xFFFFFFF0u, 0x20}}), 0xFFFFFFFFu},
        {"count far beyond the bytes", {0x7F, 0xFF, 0xFF, 0xFF, 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0}, 100},
    };
    for (const Case& c : cases)
    {
        // Starts with an entry so that an untouched vector is told apart from a cleared one.
        std::vector<WebStreamDirectoryEntry> entries = {{"stale", 0, 0}};
        EXPECT_FALSE(ReadExact(c.bytes, c.decodedSize, entries)) << c.what;
        EXPECT_TRUE(entries.empty()) << c.what;
    }
    std::vector<WebStreamDirectoryEntry> entries;
    // The same bytes are accepted at 30, which pins the limit together with the failing 29 above.
    EXPECT_TRUE(ReadExact(whole, 30, entries));
}

TEST(Crc32, MatchesTheStandardValuesWholeAndInPieces)
{
    const char* abc = "abc";
    EXPECT_EQ(Crc32End(Crc32Update(Crc32Begin(), abc, 3)), 0x352441C2u);
    EXPECT_EQ(Crc32End(Crc32Begin()), 0u);
    EXPECT_EQ(Crc32End(Crc32Update(Crc32Begin(), "123456789", 9)), 0xCBF43926u);

    UInt32 pieces = Crc32Begin();
    pieces = Crc32Update(pieces, "1234", 4);
    // An empty piece with a null pointer must leave the running value as it was.
    pieces = Crc32Update(pieces, nullptr, 0);
    pieces = Crc32Update(pieces, "56789", 5);
    EXPECT_EQ(Crc32End(pieces), 0xCBF43926u);
}
