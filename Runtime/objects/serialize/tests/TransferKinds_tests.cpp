/*
 * Pins down the bytes BinaryWriteTransfer produces, how BinaryReadTransfer takes them back, and
 * which references IDRemapTransfer visits. Small structs with a templated Transfer method act as
 * serialized classes, so a single field list drives writing, reading and remapping. WriteWith and
 * ReadWith run them over one contiguous buffer, while SplitSource serves bytes from separate
 * blocks so that reads cross boundaries. Expected bytes are laid out by hand in little-endian
 * order. A LogCapture made before a read counts the reports that read causes.
 */
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/model/PersistentManagerInterface.h"
#include "Runtime/objects/serialize/tests/SerializeTestSupport.h"
#include "Runtime/objects/serialize/tests/TransferTestSupport.h"

#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/MappedFile.h"
#include "Runtime/objects/serialize/FileCacherRead.h"
#include "Runtime/objects/serialize/MemoryCacherReadBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace serializetest;

namespace
{
using serializetest::kCorrupted;

// The field type differs from case to case, so it is hidden behind two std::function members. That
// lets one vector hold a bool, a map and a Blob side by side.
struct EncodingCase
{
    std::string name;
    Bytes expected;
    std::function<Bytes(TransferInstructionFlags)> write;
    // Reads into a fresh value, writes that again; reports where the read ended.
    std::function<Bytes(const Bytes&, TransferInstructionFlags, size_t&)> rewrite;
};

// The lambdas capture by copy because the returned case outlives the arguments. The type T
// survives only inside them.
template <class T>
EncodingCase Case(std::string name, T value, Bytes expected, bool align = false)
{
    EncodingCase c;
    c.name = std::move(name);
    c.expected = std::move(expected);
    // A captured copy is const in a non-mutable lambda, while Transfer works on a mutable field,
    // so a new Field is built per call. The flags arrive with the call, which lets one case run in
    // both byte orders.
    c.write = [value, align](TransferInstructionFlags flags) {
        Field<T> field{value, align};
        return WriteWith([&](BinaryWriteTransfer& transfer) { field.Transfer(transfer); }, flags);
    };
    // Starts from a default value instead of the captured one, so matching output must have come
    // from the bytes read. Comparing re-encoded bytes also spares the field types an equality
    // operator, which Blob does not have.
    c.rewrite = [align](const Bytes& bytes, TransferInstructionFlags flags, size_t& end) {
        Field<T> field;
        field.align = align;
        end = ReadWith(bytes, [&](BinaryReadTransfer& transfer) { field.Transfer(transfer); }, flags);
        return WriteWith([&](BinaryWriteTransfer& transfer) { field.Transfer(transfer); }, flags);
    };
    return c;
}

// Little-endian bytes built with shifts, so the result does not depend on the host's byte order.
// For -2 the unsigned value is 0xFFFFFFFE, giving FE FF FF FF.
Bytes Int32(SInt32 v)
{
    const UInt32 u = static_cast<UInt32>(v);
    return {UInt8(u), UInt8(u >> 8), UInt8(u >> 16), UInt8(u >> 24)};
}

// Each braced part becomes a Bytes of its own, so counts from Int32 and literal lists such as
// {'x', 0, 0, 0} can be mixed in one call.
Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Copies the bit pattern instead of converting the number: 1.0f is 0x3F800000, which comes out as
// 00 00 80 3F.
Bytes Float(float f)
{
    UInt32 u;
    std::memcpy(&u, &f, 4);
    return Int32(static_cast<SInt32>(u));
}

// A blob transferred the way classes transfer raw bytes.
struct Blob
{
    std::vector<UInt8> bytes;

    // The count and the data are two calls because a reader learns the size from the first and
    // must make room before the second. A writer sends the vector's own size through the same
    // path.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        unsigned size = static_cast<unsigned>(bytes.size());
        transfer.TransferTypeless(&size, "m_Blob");
        // Must stay between the two calls: the next one receives a pointer into this vector, and
        // resizing afterwards would leave the data written past the old end.
        if (transfer.IsReading())
            bytes.resize(size);
        // An empty vector is passed as null with size 0. Three bytes are followed by one byte of
        // padding in the expected output, while the empty blob is its count alone.
        transfer.TransferTypelessData(size, bytes.empty() ? nullptr : bytes.data());
    }
};
} // namespace

// Checks exact bytes in the default order first, then that a fresh value read from them encodes to
// the same bytes, and finally repeats the round trip with swapped byte order.
TEST(BinaryWriteTransfer, EncodesEachFieldTypeAndRoundTrips)
{
    Matrix4x4f matrix;
    // Each element holds its own index, so any change of order shows up in the output.
    for (int i = 0; i < 16; ++i)
        matrix[i] = static_cast<float>(i);
    Bytes matrixBytes;
    // The element at a row and column has index row + 4 * column, so walking row by row gives 0,
    // 4, 8, 12 for the first row and 1, 5, 9, 13 for the second.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            matrixBytes = Concat({matrixBytes, Float(static_cast<float>(row + 4 * column))});

    // Containers start with a 4-byte count. The map and set cases are given out of order on
    // purpose: std::map sorts {7, 2}, so key 2 with its empty string comes before key 7. Strings
    // inside a vector or map are padded to four bytes, while a lone string is padded only when the
    // case asks for alignment. The pair takes three bytes, without the gap the compiler may leave
    // between its members in memory.
    const std::vector<EncodingCase> cases = {
        Case("bool", true, {0x01}),
        Case("UInt8", UInt8(0xAB), {0xAB}),
        Case("char", 'z', {'z'}),
        Case("SInt16", SInt16(-2), {0xFE, 0xFF}),
        Case("UInt16", UInt16(0x1234), {0x34, 0x12}),
        Case("int", 0x01020304, {0x04, 0x03, 0x02, 0x01}),
        Case("unsigned int", 0xFFFFFFFEu, {0xFE, 0xFF, 0xFF, 0xFF}),
        Case("float", 1.0f, {0x00, 0x00, 0x80, 0x3F}),
        Case("double", 1.0, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}),
        Case("SInt64", SInt64(-1), Bytes(8, 0xFF)),
        Case("bool then alignment", false, {0x00, 0, 0, 0}, true),
        Case("string", std::string("abc"), {3, 0, 0, 0, 'a', 'b', 'c'}),
        Case("string then alignment", std::string("abc"), {3, 0, 0, 0, 'a', 'b', 'c', 0}, true),
        Case("empty string", std::string(), {0, 0, 0, 0}),
        Case("empty string then alignment", std::string(), {0, 0, 0, 0}, true),
        Case("int vector", std::vector<int>{1, -1}, Concat({Int32(2), Int32(1), Int32(-1)})),
        Case("byte vector then alignment", std::vector<UInt8>{1, 2, 3}, {3, 0, 0, 0, 1, 2, 3, 0}, true),
        Case("empty vector", std::vector<float>(), Int32(0)),
        Case("dynamic_array", dynamic_array<SInt16>{SInt16(5), SInt16(-5)}, {2, 0, 0, 0, 5, 0, 0xFB, 0xFF}),
        Case("string vector aligns each element", std::vector<std::string>{"a", "", "xyz"},
             Concat({Int32(3), Int32(1), {'a', 0, 0, 0}, Int32(0), Int32(3), {'x', 'y', 'z', 0}})),
        Case("bool vector", dynamic_array<bool>{true, false}, {2, 0, 0, 0, 1, 0}),
        Case("map", std::map<int, std::string>{{7, "x"}, {2, ""}},
             Concat({Int32(2), Int32(2), Int32(0), Int32(7), Int32(1), {'x', 0, 0, 0}})),
        Case("set", std::set<SInt16>{3, 1}, {2, 0, 0, 0, 1, 0, 3, 0}),
        Case("pair", std::pair<UInt8, SInt16>(9, 0x0102), {9, 0x02, 0x01}),
        Case("Vector3f", Vector3f(1, 2, 3), Concat({Float(1), Float(2), Float(3)})),
        Case("Quaternionf", Quaternionf(0, 0, 0, 1), Concat({Float(0), Float(0), Float(0), Float(1)})),
        Case("ColorRGBAf", ColorRGBAf(0.5f, 1, 0, 1), Concat({Float(0.5f), Float(1), Float(0), Float(1)})),
        Case("ColorRGBA32 is one word, r lowest", ColorRGBA32(1, 2, 3, 4), {1, 2, 3, 4}),
        Case("Rectf", Rectf(1, 2, 3, 4), Concat({Float(1), Float(2), Float(3), Float(4)})),
        Case("Matrix4x4f in row order", matrix, matrixBytes),
        Case("reference without file-local option", PPtr<Object>::FromInstanceID(-12),
             Concat({Int32(-12), Int32(0)})),
        Case("typeless blob", Blob{{7, 8, 9}}, {3, 0, 0, 0, 7, 8, 9, 0}),
        Case("empty typeless blob: count only, no alignment", Blob{}, {0, 0, 0, 0}),
    };
    for (const EncodingCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        const Bytes bytes = c.write(kNoTransferInstructionFlags);
        EXPECT_EQ(bytes, c.expected);
        size_t end = 0;
        EXPECT_EQ(c.rewrite(bytes, kNoTransferInstructionFlags, end), c.expected);
        // The read has to stop right after the field, padding included; equal values alone would
        // not show a reader that consumed too much or too little.
        EXPECT_EQ(end, c.expected.size());

        // The other byte order round-trips as well.
        const Bytes swapped = c.write(kSwapEndianess);
        // The expected lists are little-endian, so the swapped bytes are compared by length here
        // and by round trip below, not against a second table.
        EXPECT_EQ(swapped.size(), c.expected.size());
        EXPECT_EQ(c.rewrite(swapped, kSwapEndianess, end), swapped);
        // Covers both byte orders, as the same capture spans the whole iteration.
        EXPECT_EQ(log.Count(), 0u);
    }
}

namespace
{
// Field sizes are chosen so that one alignment adds padding and the other adds none.
struct Mixed
{
    UInt8 flag = 1;
    SInt16 small = -1;
    std::string name = "ab";
    int value = 5;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(flag);
        // The flag ends at position 1, so three zeros bring the stream to 4.
        transfer.Align();
        TRANSFER(small);
        TRANSFER(name);
        // The short fills 4 to 5, the length 6 to 9 and the text 10 to 11, so the stream is
        // already at 12 and nothing is added. Padding by the text's own length of 2 would insert
        // two zeros here.
        transfer.Align();
        TRANSFER(value);
    }
};

// One struct with a string, an array, a map and a blob, so damage can hit several kinds of count.
// It takes 76 bytes: 4 for a, 16 for name with padding, 28 for points, 12 for table, 12 for blob
// with padding and 4 for last.
struct Record
{
    int a = 0x11111111;
    std::string name = "truncated";
    std::vector<Vector3f> points = {Vector3f(1, 2, 3), Vector3f(4, 5, 6)};
    std::map<int, int> table = {{1, 2}};
    Blob blob{{1, 2, 3, 4, 5}};
    // Starts nonzero, so a zero after a truncated read must have been put there by the reader.
    float last = 9.0f;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(a);
        TRANSFER(name);
        transfer.Align();
        TRANSFER(points);
        TRANSFER(table);
        TRANSFER(blob);
        TRANSFER(last);
    }
};
} // namespace

TEST(BinaryWriteTransfer, AlignsToTheStreamPosition)
{
    Mixed mixed;
    const Bytes expected = {1, 0, 0, 0, 0xFF, 0xFF, 2, 0, 0, 0, 'a', 'b', 5, 0, 0, 0};
    EXPECT_EQ(WriteWith([&](BinaryWriteTransfer& transfer) { mixed.Transfer(transfer); }), expected);

    // The fields are reset because their defaults equal the expected values and would hide a field
    // that was not read.
    Mixed read;
    read.flag = 0;
    read.small = 0;
    read.name.clear();
    read.value = 0;
    EXPECT_EQ(ReadWith(expected, [&](BinaryReadTransfer& transfer) { read.Transfer(transfer); }), expected.size());
    EXPECT_EQ(read.small, -1);
    EXPECT_EQ(read.name, "ab");
    EXPECT_EQ(read.value, 5);
}

TEST(BinaryReadTransfer, SwapsTheOtherByteOrder)
{
    // A count of 2, the words 0x1234 and 0xABCD, the float 0x3F800000 and a string length of 3,
    // all with the high byte first. The characters stay in order, since single bytes have nothing
    // to swap.
    const Bytes bigEndian = {0, 0, 0, 2, 0x12, 0x34, 0xAB, 0xCD, 0x3F, 0x80, 0, 0, 0, 0, 0, 3, 'a', 'b', 'c'};
    std::vector<UInt16> values;
    float f = 0;
    std::string text;
    ReadWith(bigEndian,
             [&](BinaryReadTransfer& transfer) {
                 transfer.Transfer(values, "values");
                 transfer.Transfer(f, "f");
                 transfer.Transfer(text, "text");
             },
             kSwapEndianess);
    EXPECT_EQ(values, (std::vector<UInt16>{0x1234, 0xABCD}));
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(text, "abc");
}

// Cuts a valid stream at each possible length. The reader has to carry on through the remaining
// fields, giving zeros and staying within the bytes it has.
TEST(BinaryReadTransfer, TruncatedDataReportsOnceAndReadsZeros)
{
    Record full;
    const Bytes bytes = WriteWith([&](BinaryWriteTransfer& transfer) { full.Transfer(transfer); });

    // Stops short of the full length, so at least the final byte is missing in each round. As last
    // occupies bytes 72 to 75, no cut leaves it whole.
    for (size_t length = 0; length < bytes.size(); ++length)
    {
        SCOPED_TRACE(testing::Message() << "cut at " << length);
        LogCapture log;
        Record read;
        const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        const size_t end = ReadWith(cut, [&](BinaryReadTransfer& transfer) { read.Transfer(transfer); });
        // One report covers the whole read, however many fields follow the failure. A cut at 0
        // leaves all six fields without data and still counts once.
        EXPECT_EQ(log.Count(kCorrupted), 1);
        EXPECT_EQ(log.Count(), 1u);
        EXPECT_LE(end, length);
        // The last field always lies in the missing part.
        EXPECT_EQ(read.last, 0.0f);
    }
}

// Overwrites one byte at a time. Which field is hit decides the outcome: a changed float is simply
// another value, while a changed count can ask for far more data than there is.
TEST(BinaryReadTransfer, CorruptBytesAreReadSafely)
{
    Record full;
    const Bytes bytes = WriteWith([&](BinaryWriteTransfer& transfer) { full.Transfer(transfer); });
    for (size_t position = 0; position < bytes.size(); ++position)
    {
        // In the top byte of a count, 0xFF and 0x80 make it negative and 0x7F makes it huge. The
        // length 9 of name, for example, becomes 0x7F000009 when byte 7 is set to 0x7F.
        for (UInt8 value : {UInt8(0xFF), UInt8(0x80), UInt8(0x7F)})
        {
            SCOPED_TRACE(testing::Message() << "byte " << position << " = " << int(value));
            LogCapture log;
            Bytes corrupt = bytes;
            corrupt[position] = value;
            Record read;
            const size_t end = ReadWith(corrupt, [&](BinaryReadTransfer& transfer) { read.Transfer(transfer); });
            EXPECT_LE(end, corrupt.size());
            // An upper bound and not an exact number, since a byte changed inside a float's value
            // is read without any report.
            EXPECT_LE(log.Count(), 1u);
        }
    }
}

TEST(BinaryReadTransfer, RefusesCountsLargerThanTheData)
{
    // Hides the Case function template inside this test. The std::function lets destinations of
    // different types share one table.
    struct Case
    {
        const char* name;
        std::function<void(BinaryReadTransfer&)> read;
    };
    // The lambdas below hold references to these variables, so they are declared ahead of the
    // table. Starting with contents lets the checks tell a cleared destination from one left
    // alone.
    std::string text = "keep";
    std::vector<int> ints = {1};
    std::vector<std::string> strings = {"x"};
    std::map<int, int> table = {{1, 1}};
    dynamic_array<Vector3f> points;
    unsigned blobSize = 99;
    const Case cases[] = {
        {"string", [&](BinaryReadTransfer& t) { t.Transfer(text, "text"); }},
        {"int vector", [&](BinaryReadTransfer& t) { t.Transfer(ints, "ints"); }},
        {"string vector", [&](BinaryReadTransfer& t) { t.Transfer(strings, "strings"); }},
        {"map", [&](BinaryReadTransfer& t) { t.Transfer(table, "table"); }},
        {"struct array", [&](BinaryReadTransfer& t) { t.Transfer(points, "points"); }},
        {"typeless", [&](BinaryReadTransfer& t) { t.TransferTypeless(&blobSize, "blob"); }},
    };
    // A count that would allocate gigabytes, and a negative one, over 8 bytes of data.
    for (SInt32 count : {0x7FFFFFFF, -1, 9})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.name << " count " << count);
            LogCapture log;
            // Eight bytes follow the count, so 9 is one too many even for the string and the
            // typeless data, whose elements are single bytes. Larger elements run out sooner.
            const Bytes bytes = Concat({Int32(count), Bytes(8, 0x41)});
            ReadWith(bytes, c.read);
            EXPECT_EQ(log.Count(kCorrupted), 1);
        }
        // A refused count empties the destination; neither the old contents nor a partly filled
        // container remains.
        EXPECT_TRUE(text.empty());
        EXPECT_TRUE(ints.empty());
        EXPECT_TRUE(strings.empty());
        EXPECT_TRUE(table.empty());
        EXPECT_TRUE(points.empty());
        EXPECT_EQ(blobSize, 0u);
    }
}

namespace
{
/// The bytes cut into blocks of their own memory.
struct SplitSource
{
    // The source gets the true byte count separately from the block size, so the filler at the end
    // of the last block does not count as data.
    SplitSource(const Bytes& bytes, size_t blockSize)
        : blocks(MakeBlocks(bytes, blockSize)), pointers(Pointers(blocks)), source(pointers.data(), bytes.size(), blockSize)
    {
    }
    // Each block is its own allocation, so neighbouring blocks are not contiguous in memory and a
    // read that ran straight past a block's end would not find the next bytes. Cutting 20 bytes
    // into blocks of 8 gives 8, 8 and 4 bytes, the last filled up with four zeros.
    static std::vector<Bytes> MakeBlocks(const Bytes& bytes, size_t blockSize)
    {
        std::vector<Bytes> made;
        for (size_t at = 0; at < bytes.size(); at += blockSize)
        {
            made.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                              bytes.begin() + static_cast<std::ptrdiff_t>(std::min(at + blockSize, bytes.size())));
            // Brings a short last block up to full length, because the source is built for blocks
            // of one size.
            made.back().resize(blockSize);
        }
        return made;
    }
    // The pointers lead into the vectors' own storage, so the blocks must not be resized once
    // these have been taken.
    static std::vector<unsigned char*> Pointers(std::vector<Bytes>& blocks)
    {
        std::vector<unsigned char*> made;
        for (Bytes& block : blocks)
            made.push_back(block.data());
        return made;
    }
    // The declaration order matters: members are constructed in this order, pointers is taken from
    // blocks, and source is given the pointer table.
    std::vector<Bytes> blocks;
    std::vector<unsigned char*> pointers;
    MemoryCacherReadBlocks source;
};

/// Reads "count, elements" laid out at every start offset in a source of
/// 8-byte blocks (so arrays start unaligned, end mid-block and cross one or
/// more boundaries), into a container that held something before; the
/// elements must be the bytes as laid out, and the read must end after them.
template <class Container>
void ExpectPlainArrayReadsAtEveryOffset(const char* name)
{
    using Element = typename Container::value_type;
    // As long as a double. With a lead of 4 the 4-byte count ends on a boundary and doubles line
    // up with the blocks; with any other lead each double is split between two.
    constexpr size_t kBlock = 8;
    for (size_t lead = 0; lead < kBlock; ++lead)
    {
        // Zero checks that old contents go away, and the larger counts span several blocks.
        // Seventeen floats at lead 3 occupy bytes 7 to 74 and touch ten blocks.
        for (size_t count : {0, 1, 2, 3, 5, 9, 17})
        {
            SCOPED_TRACE(testing::Message() << name << ": " << count << " at " << lead);
            Bytes bytes(lead, 0xEE);
            AppendInt(bytes, static_cast<int>(count));
            std::vector<Element> expected;
            for (size_t i = 0; i < count; ++i)
            {
                // Neighbouring bytes and elements get different values, so data copied to the
                // wrong place is noticed. A 4-byte element 0 is 1, 6, 11, 16 and element 1 is 18,
                // 23, 28, 33; larger results wrap at 256.
                UInt8 raw[sizeof(Element)];
                for (size_t b = 0; b < sizeof(Element); ++b)
                    raw[b] = static_cast<UInt8>(17 * i + 5 * b + 1);
                Element value;
                std::memcpy(&value, raw, sizeof(Element));
                expected.push_back(value);
                bytes.insert(bytes.end(), raw, raw + sizeof(Element));
            }
            bytes.push_back(0x42); // the next field
            SplitSource split(bytes, kBlock);
            MemoryCacherReadBlocks& source = split.source;
            LogCapture log;
            BinaryReadTransfer transfer;
            Container data;
            // A leftover element that the read must replace, which matters most when the count is
            // 0.
            data.push_back(Element(7));
            // The read starts behind the filler. The second argument is a position in the source
            // and the third a length, hence the subtraction.
            transfer.GetCachedReader().InitRead(source, lead, bytes.size() - lead);
            transfer.Transfer(data, "data");
            UInt8 next = 0;
            transfer.Transfer(next, "next");
            EXPECT_EQ(next, 0x42);
            // End reports a position in the source, not a distance from the start of the read, so
            // the lead is included.
            EXPECT_EQ(transfer.GetCachedReader().End(), bytes.size());
            // Has to abort on a mismatch, because the comparison below reads count elements from
            // the container.
            ASSERT_EQ(data.size(), count);
            // An empty array's data may be null, which memcmp must not be given.
            if (count > 0)
            {
                // Compares bit patterns, so it does not matter which floating-point values the raw
                // bytes happen to form.
                EXPECT_EQ(std::memcmp(data.data(), expected.data(), count * sizeof(Element)), 0);
            }
            EXPECT_EQ(log.Count(), 0u);
        }
    }
}
} // namespace

// Covers element sizes of 1, 2, 4 and 8 bytes in a std::vector, and the float case again in a
// dynamic_array.
TEST(BinaryReadTransfer, PlainArraysReadTheSameWhereverTheBlocksSplitThem)
{
    ExpectPlainArrayReadsAtEveryOffset<std::vector<float>>("float vector");
    ExpectPlainArrayReadsAtEveryOffset<std::vector<double>>("double vector");
    ExpectPlainArrayReadsAtEveryOffset<std::vector<SInt16>>("short vector");
    ExpectPlainArrayReadsAtEveryOffset<std::vector<UInt8>>("byte vector");
    ExpectPlainArrayReadsAtEveryOffset<dynamic_array<float>>("float dynamic_array");
}

TEST(BinaryReadTransfer, StringsReadTheSameWhereverTheBlocksSplitThem)
{
    constexpr size_t kBlock = 8;
    // From lead 5 on, the four bytes of the length are themselves split between two blocks.
    for (size_t lead = 0; lead < kBlock; ++lead)
    {
        // The 20-character text is longer than two blocks, so it touches at least three of them at
        // any lead.
        for (const std::string text : {"", "a", "abc", "abcdefg", "0123456789abcdefghij"})
        {
            SCOPED_TRACE(testing::Message() << '"' << text << "\" at " << lead);
            Bytes bytes(lead, 0xEE);
            AppendInt(bytes, static_cast<int>(text.size()));
            bytes.insert(bytes.end(), text.begin(), text.end());
            SplitSource split(bytes, kBlock);
            MemoryCacherReadBlocks& source = split.source;
            BinaryReadTransfer transfer;
            // Must be replaced completely, also by the empty text.
            std::string read = "previous";
            transfer.GetCachedReader().InitRead(source, lead, bytes.size() - lead);
            transfer.Transfer(read, "text");
            EXPECT_EQ(read, text);
            EXPECT_EQ(transfer.GetCachedReader().End(), bytes.size());
        }
    }
}

TEST(BinaryReadTransfer, TypelessDataCanBeSkipped)
{
    const Bytes bytes = {3, 0, 0, 0, 7, 8, 9, 0, 0x2A, 0, 0, 0};
    int after = 0;
    const size_t end = ReadWith(bytes, [&](BinaryReadTransfer& transfer) {
        unsigned size = 0;
        transfer.TransferTypeless(&size, "blob");
        EXPECT_EQ(size, 3u);
        // A null destination makes the reader pass over the data. It still has to skip the padding
        // byte, moving from 4 past three bytes to 8, or the next field would not read as 42.
        transfer.TransferTypelessData(size, nullptr);
        transfer.Transfer(after, "after");
    });
    EXPECT_EQ(after, 42);
    EXPECT_EQ(end, bytes.size());
}

// With a resource image enabled, the array's place in the stream holds a count and an offset, and
// the elements come from the image.
TEST(BinaryReadTransfer, ArraysFromTheResourceImage)
{
    ScratchFolder folder;
    const std::string path = folder.File("level.resS");
    // Offset 4 skips the four leading zeros, so three 2-byte elements read as 0x10, 0x20 and 0x30.
    const UInt8 image[] = {0, 0, 0, 0, 0x10, 0, 0x20, 0, 0x30, 0};
    ASSERT_TRUE(WriteBytesToFile(image, sizeof(image), path));
    ResourceImage loaded(path, true);
    ResourceImage streamed(path, false);
    // The slots match the groups used below: GPU finds the loaded image, default finds null, and
    // the third slot belongs to the streamed group.
    ResourceImage* images[kResourceImageGroupCount] = {&loaded, nullptr, &streamed};

    // The stream holds (count, offset) where the array would be, then the next field.
    const Bytes bytes = Concat({Int32(3), Int32(4), Int32(-7)});
    struct Case
    {
        const char* name;
        ResourceImageGroup group;
        std::vector<UInt16> expected;
        int reports;
    };
    const Case cases[] = {
        {"loaded image", kResourceImageGPU, {0x10, 0x20, 0x30}, 0},
        {"absent image", kResourceImageDefault, {}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // Starts filled, so the absent image has to clear it to match the empty expected vector.
        std::vector<UInt16> values = {1};
        int next = 0;
        const size_t end = ReadWith(
            bytes,
            [&](BinaryReadTransfer& transfer) {
                // Has to come right before the array, because the mode covers one array and is
                // then switched off.
                transfer.EnableResourceImage(c.group);
                transfer.Transfer(values, "values");
                transfer.Transfer(next, "next");
                // The mode ended with the array.
                EXPECT_EQ(transfer.GetCachedReader().GetActiveResourceImage(), nullptr);
            },
            kNoTransferInstructionFlags, images);
        EXPECT_EQ(values, c.expected);
        // Holds for the absent image too: the count and offset are consumed even when no elements
        // can be fetched, so later fields stay in step.
        EXPECT_EQ(next, -7);
        EXPECT_EQ(end, bytes.size());
        EXPECT_EQ(static_cast<int>(log.Count()), c.reports);
        if (c.reports > 0)
        {
            EXPECT_TRUE(log.Contains("Resource image for 'MemoryStream' couldn't be loaded!"));
        }
    }

    // Bytes beyond the image are refused, not read.
    LogCapture log;
    std::vector<UInt16> values;
    // Four 2-byte elements from offset 4 would end at byte 12, but the image has 10 bytes.
    ReadWith(Concat({Int32(4), Int32(4)}),
             [&](BinaryReadTransfer& transfer) {
                 transfer.EnableResourceImage(kResourceImageGPU);
                 transfer.Transfer(values, "values");
             },
             kNoTransferInstructionFlags, images);
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(log.Count(), 1u);
}

// Streamed data is described to the caller instead of being loaded: the stream supplies size and
// offset, the image supplies its path.
TEST(BinaryReadTransfer, StreamedResourceInfo)
{
    ResourceImage streamed("/data/level.resS", false);
    ResourceImage* images[kResourceImageGroupCount] = {nullptr, nullptr, &streamed};
    const Bytes bytes = Concat({Int32(100), Int32(64)});
    StreamedResourceInfo info;
    // Starts as the opposite of the expected result, so the false checked below must come from the
    // call.
    bool found = true;
    size_t end = ReadWith(bytes, [&](BinaryReadTransfer& transfer) { found = transfer.ReadStreamedResourceInfo(info); },
                          kNoTransferInstructionFlags, images);
    EXPECT_FALSE(found);
    // Without the mode the call returns false and consumes nothing, leaving the stream untouched
    // for an ordinary read of the same field.
    EXPECT_EQ(end, 0u);

    end = ReadWith(
        bytes,
        [&](BinaryReadTransfer& transfer) {
            transfer.EnableResourceImage(kResourceImageStreamed);
            found = transfer.ReadStreamedResourceInfo(info);
        },
        kNoTransferInstructionFlags, images);
    EXPECT_TRUE(found);
    EXPECT_EQ(end, 8u);
    EXPECT_EQ(info.size, 100u);
    EXPECT_EQ(info.offset, 64u);
    EXPECT_EQ(info.path, "/data/level.resS");
}

// Whether an array is mapped or refused, the caller must end up with the same bytes and the same
// stream position.
TEST(BinaryReadTransfer, LargeByteArraysOfAFileAreMappedWhereTheyLie)
{
    ScratchFolder folder;
    // The array starts inside a page and inside a block, behind another object's bytes.
    constexpr size_t kLead = 5001;
    // Mapping is expected when the source is a file and the array is nonempty and reaches the
    // minimum. The other three rows each break one of these conditions.
    const struct
    {
        const char* name;
        size_t count;
        size_t minimum;
        bool fromFile;
        bool mapped;
    } cases[] = {
        {"a large array of a file", 70001, 65536, true, true},
        {"an array below the minimum", 1000, 65536, true, false},
        {"an empty array", 0, 0, true, false},
        {"an array of memory", 70001, 65536, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Bytes bytes(kLead, 0xEE);
        const Bytes count = Int32(static_cast<SInt32>(c.count));
        bytes.insert(bytes.end(), count.begin(), count.end());
        Bytes expected;
        // The division term keeps the pattern from repeating every 256 bytes: index 0 gives 0,
        // while index 256 gives 1793, stored as 1. A mapping that is off by a whole page would
        // therefore not match.
        for (size_t i = 0; i < c.count; ++i)
            expected.push_back(static_cast<UInt8>(i * 7 + i / 251));
        bytes.insert(bytes.end(), expected.begin(), expected.end());
        // Padding follows the position in the whole stream, lead included. The large array ends at
        // 5001 + 4 + 70001 = 75006, so two zeros follow it.
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
        bytes.push_back(0x42); // the next field
        const std::string path = folder.File("clip.assets");
        ASSERT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), path));
        FileCacherRead file(path, 7168, 8);
        SplitSource memory(bytes, 7168);
        // The cast gives both branches the common base type; otherwise the conditional would have
        // two unrelated reader classes to choose from.
        CacheReaderBase& source = c.fromFile ? static_cast<CacheReaderBase&>(file) : memory.source;

        LogCapture log;
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().InitRead(source, kLead, bytes.size() - kLead);
        MappedFile mapped;
        std::vector<UInt8> copied;
        // A refusal leaves the reader in front of the count, so the ordinary transfer below can
        // read the array from its start. On success the count and the bytes have already been
        // passed.
        EXPECT_EQ(transfer.MapByteArrayInPlace(mapped, c.minimum), c.mapped);
        if (!c.mapped)
            transfer.Transfer(copied, "bytes");
        // Done by the caller on both paths, since neither way of reading the array consumes its
        // padding.
        transfer.Align();
        UInt8 next = 0;
        transfer.Transfer(next, "next");
        EXPECT_EQ(next, 0x42);
        EXPECT_EQ(transfer.GetCachedReader().End(), bytes.size());
        const Bytes read = c.mapped ? Bytes(mapped.Data(), mapped.Data() + mapped.Size()) : copied;
        EXPECT_EQ(read, expected);
        EXPECT_EQ(mapped.Data() != nullptr, c.mapped);
        EXPECT_EQ(log.Count(), 0u);
    }
}

namespace
{
// File-local pairs: (file ID, path ID) <-> fileID * 1000 + pathID * 2.
class PairingManager : public PersistentManagerInterface
{
public:
    Object* LoadObject(int) override { return nullptr; }
    Object* LoadObjectThreaded(int) override { return nullptr; }
    bool IsObjectAvailable(int) override { return false; }
    // Path ID 0 is the null reference whatever the file ID. Otherwise (3, 5) becomes 3 * 1000 + 5
    // * 2 = 3010.
    int LocalIDToInstanceID(int fileID, LocalIdentifierInFileType localID) override
    {
        return localID == 0 ? 0 : fileID * 1000 + localID * 2;
    }
    // Reverses the mapping above: 3010 gives file 3 and (3010 % 1000) / 2 = 5. This is exact for
    // even remainders; an odd one would lose its last unit in the division.
    FileAndLocalID InstanceIDToLocalID(int instanceID) override
    {
        FileAndLocalID pair;
        pair.fileID = instanceID / 1000;
        pair.localID = (instanceID % 1000) / 2;
        return pair;
    }
    void DetachObjectFromFile(int, bool) override {}
};
} // namespace

TEST(BinaryReadTransfer, FileLocalReferencesGoThroughThePersistentManager)
{
    PairingManager manager;
    // The interface is installed globally while the manager lives on this stack frame, so it has
    // to be reset before the test returns.
    SetPersistentManagerInterface(&manager);
    Field<PPtr<Object>> field{PPtr<Object>::FromInstanceID(3010)};
    const Bytes bytes = WriteWith([&](BinaryWriteTransfer& transfer) { field.Transfer(transfer); },
                                  kReadWriteFromSerializedFile);
    EXPECT_EQ(bytes, Concat({Int32(3), Int32(5)}));

    Field<PPtr<Object>> read;
    ReadWith(bytes, [&](BinaryReadTransfer& transfer) { read.Transfer(transfer); }, kReadWriteFromSerializedFile);
    EXPECT_EQ(read.value.GetInstanceID(), 3010);

    // Without the option the first word is the instance ID and the second is ignored.
    ReadWith(Concat({Int32(-20), Int32(77)}), [&](BinaryReadTransfer& transfer) { read.Transfer(transfer); });
    EXPECT_EQ(read.value.GetInstanceID(), -20);
    SetPersistentManagerInterface(nullptr);
}

namespace
{
// The defaulted comparison lets a whole list of visits be checked at once, order included.
struct Seen
{
    int instanceID;
    TransferMetaFlags metaFlags;
    bool operator==(const Seen&) const = default;
};

class RecordingFunctor : public GenerateIDFunctor
{
public:
    int GenerateID(int instanceID, TransferMetaFlags metaFlags) override
    {
        seen.push_back({instanceID, metaFlags});
        // Returns a different ID, so the holder shows whether the result was written back or
        // dropped.
        return instanceID + 100;
    }
    std::vector<Seen> seen;
};

// Puts a reference one level down and gives it no flags of its own, to show that it takes on those
// of the enclosing field.
struct Inner
{
    PPtr<Object> target;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(target);
    }
};

// Mixes plain values with references held directly, in a vector, in a map and in a nested struct,
// so a walk has to find them in each of these places.
struct Holder
{
    int count = 1;
    std::string name = "holder";
    PPtr<Object> plain;
    PPtr<Object> strong;
    std::vector<PPtr<Object>> list;
    std::map<int, PPtr<Object>> byKey;
    Inner inner;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(count);
        TRANSFER(name);
        TRANSFER(plain);
        transfer.Transfer(strong, "strong", kStrongPPtrMask);
        transfer.Transfer(list, "list", kStrongPPtrMask);
        TRANSFER(byKey);
        transfer.Transfer(inner, "inner", kHideInEditorMask);
    }
};

// The IDs are distinct and rise in transfer order, so a recorded ID tells which field was visited
// and when.
Holder MakeHolder()
{
    Holder holder;
    holder.plain = PPtr<Object>::FromInstanceID(2);
    holder.strong = PPtr<Object>::FromInstanceID(4);
    holder.list = {PPtr<Object>::FromInstanceID(6), PPtr<Object>::FromInstanceID(8)};
    holder.byKey[1] = PPtr<Object>::FromInstanceID(10);
    holder.inner.target = PPtr<Object>::FromInstanceID(12);
    return holder;
}
} // namespace

TEST(IDRemapTransfer, VisitsEveryReferenceWithItsMetaFlags)
{
    // Elements 6 and 8 inherit 0x40 from their list, and 12 inherits 0x1 from inner. The map was
    // transferred without flags, so 10 has none.
    const std::vector<Seen> expected = {{2, 0}, {4, 0x40}, {6, 0x40}, {8, 0x40}, {10, 0}, {12, 0x1}};
    // The functor is called the same way in both modes; write-back decides whether its result
    // replaces the reference.
    for (bool writeBack : {false, true})
    {
        SCOPED_TRACE(writeBack ? "write-back" : "read only");
        Holder holder = MakeHolder();
        RecordingFunctor functor;
        IDRemapTransfer transfer(kNoTransferInstructionFlags, writeBack);
        transfer.SetGenerateIDFunctor(&functor);
        holder.Transfer(transfer);
        EXPECT_EQ(functor.seen, expected);
        // Flags pushed for nested fields have all been popped again by the end of the walk.
        EXPECT_EQ(transfer.GetMetaFlags(), 0u);

        const int shift = writeBack ? 100 : 0;
        EXPECT_EQ(holder.plain.GetInstanceID(), 2 + shift);
        EXPECT_EQ(holder.strong.GetInstanceID(), 4 + shift);
        EXPECT_EQ(holder.list[1].GetInstanceID(), 8 + shift);
        EXPECT_EQ(holder.byKey[1].GetInstanceID(), 10 + shift);
        EXPECT_EQ(holder.inner.target.GetInstanceID(), 12 + shift);
        EXPECT_EQ(holder.count, 1);
    }
}

// The current flags are the union of all that were pushed: 0x1 and 0x40 give 0x41, and a pop
// returns to the previous union.
TEST(IDRemapTransfer, MetaFlagStack)
{
    IDRemapTransfer transfer;
    EXPECT_EQ(transfer.GetMetaFlags(), 0u);
    transfer.PushMetaFlag(0x1);
    transfer.PushMetaFlag(0x40);
    EXPECT_EQ(transfer.GetMetaFlags(), 0x41u);
    transfer.PopMetaFlag();
    EXPECT_EQ(transfer.GetMetaFlags(), 0x1u);
    transfer.PopMetaFlag();
    transfer.PopMetaFlag(); // one too many keeps the bottom
    EXPECT_EQ(transfer.GetMetaFlags(), 0u);
    // The surplus pop must leave the stack usable, so a later push starts from 0 again.
    transfer.PushMetaFlag(0x40);
    EXPECT_EQ(transfer.GetMetaFlags(), 0x40u);
}

TEST(BinaryWriteTransfer, ReferencesRoundTripThroughTheStream)
{
    Holder holder = MakeHolder();
    const Bytes bytes = WriteWith([&](BinaryWriteTransfer& transfer) { holder.Transfer(transfer); });
    Holder read;
    EXPECT_EQ(ReadWith(bytes, [&](BinaryReadTransfer& transfer) { read.Transfer(transfer); }), bytes.size());
    EXPECT_EQ(read.name, "holder");
    EXPECT_EQ(read.list.size(), 2u);
    EXPECT_EQ(read.list[0].GetInstanceID(), 6);
    EXPECT_EQ(read.byKey[1].GetInstanceID(), 10);
    EXPECT_EQ(read.inner.target.GetInstanceID(), 12);
    // Encoding the result again compares the whole holder, including the fields not checked one by
    // one above.
    EXPECT_EQ(WriteWith([&](BinaryWriteTransfer& transfer) { read.Transfer(transfer); }), bytes);
}
