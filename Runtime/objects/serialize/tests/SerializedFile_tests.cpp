/*
 * Checks how a serialized file is parsed, accepted or refused, and how single objects are read
 * from it. The tests write a small file into the scratch folder, in some cases patch its bytes at
 * known offsets, open it again, and compare the object table, the objects and the captured reports
 * with what is expected. Header fields are big-endian, while the metadata that the tests patch is
 * little-endian, so there is a pair of helpers for each order. Objects read here stay outside the
 * instance-ID table, so each test deletes its own.
 */
#include "Runtime/objects/serialize/MemoryCacherReadBlocks.h"
#include "Runtime/objects/serialize/SerializedFile.h"
#include "Runtime/objects/serialize/tests/PersistentTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

namespace
{
// Joins four bytes with the highest first, so 00 00 01 2C gives 300. The caller must keep at + 3
// inside the vector, as nothing here checks it.
UInt32 BigEndian32(const std::vector<UInt8>& bytes, size_t at)
{
    // Each byte is widened to UInt32 before the shift; as a plain int, a first byte of 0x80 or
    // more would be shifted into the sign bit.
    return (UInt32(bytes[at]) << 24) | (UInt32(bytes[at + 1]) << 16) | (UInt32(bytes[at + 2]) << 8) |
           UInt32(bytes[at + 3]);
}

// The reverse of BigEndian32, used to patch header fields in place: 0x12345678 is stored as 12 34
// 56 78. The vector must already hold all four bytes.
void PutBigEndian32(std::vector<UInt8>& bytes, size_t at, UInt32 value)
{
    bytes[at] = static_cast<UInt8>(value >> 24);
    bytes[at + 1] = static_cast<UInt8>(value >> 16);
    bytes[at + 2] = static_cast<UInt8>(value >> 8);
    bytes[at + 3] = static_cast<UInt8>(value);
}

// Patches a metadata field. The copy uses the byte order of the host, so the result is
// little-endian on a little-endian machine, and memcpy lets the offset be unaligned.
void PutLittle32(std::vector<UInt8>& bytes, size_t at, UInt32 value)
{
    std::memcpy(&bytes[at], &value, 4);
}

UInt32 Little32(const std::vector<UInt8>& bytes, size_t at)
{
    UInt32 value;
    std::memcpy(&value, &bytes[at], 4);
    return value;
}

// Where the metadata of a version 9 file written with the engine's version
// string keeps its object count and its entries (4-byte path IDs).
constexpr size_t kObjectCountAt = 20 + 8 + 4 + 4 + 4;
// The count sits at offset 40, so entry i starts at 44 + 20 * i. In a file of three objects the
// last entry is at 84 and the external count follows the table at 104.
constexpr size_t kFirstEntryAt = kObjectCountAt + 4;
// Within an entry the tests patch the path ID at +0, the byte start at +4 and the byte size at +8.
constexpr size_t kEntrySize = 20;

// The outcome of one read. The asset is a plain pointer that nothing here frees, so whoever
// receives the result has to delete it.
struct ReadObjectResult
{
    PersistentTestAsset* asset = nullptr;
    bool read = false;
};

class SerializedFileTest : public PersistentManagerTest
{
protected:
    /// A reader over a file of the scratch folder; null when it is refused.
    std::unique_ptr<SerializedFile> Open(const std::string& name, TransferInstructionFlags options = 0)
    {
        std::unique_ptr<SerializedFile> file(new SerializedFile());
        // A refused file is destroyed on return by the unique_ptr, so callers only need to compare
        // the result with null.
        if (!file->InitializeFromFile(PathOf(name), nullptr, SerializedFile::kFileBlockSize, 2, options, 0))
            return nullptr;
        return file;
    }

    /// Reads an object outside the instance-ID table; the caller deletes it.
    static ReadObjectResult Read(SerializedFile& file, int pathID, int instanceID = 1000)
    {
        // ReadObject takes this pointer by reference: null asks it to create the object, while a
        // pointer that is already set is read into, as the mismatch test does.
        Object* object = nullptr;
        ReadObjectResult result;
        result.read = file.ReadObject(pathID, instanceID, kCreateObjectFromNonMainThread, true, object);
        // The cast is unchecked, so the path ID must name a PersistentTestAsset whenever the read
        // is expected to succeed. A null pointer stays null.
        result.asset = static_cast<PersistentTestAsset*>(object);
        return result;
    }
};

// Writes three assets for each combination of version, byte order and path ID width, checks the
// raw header, then reads the assets back through the parser. A correct layout must load without a
// single report.
TEST_F(SerializedFileTest, ReadsBackEveryWrittenLayout)
{
    struct Case
    {
        UInt32 version;
        bool bigEndian;
        bool longPathIDs;
        // Files before version 7 carry no version text: only a built-in
        // resource file skips the check that text must pass.
        bool builtin;
    };
    const Case cases[] = {
        {9, false, false, false}, {9, true, false, false}, {9, false, true, false}, {9, true, true, false},
        {8, false, false, false}, {8, true, true, false},  {7, false, true, false}, {6, false, false, true},
        {5, true, false, true},   {4, false, false, true}, {0, false, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "version " << c.version << (c.bigEndian ? " big-endian" : "")
                                        << (c.longPathIDs ? " long path IDs" : ""));
        // A new capture for each case keeps the final check for zero reports from seeing those of
        // an earlier case.
        ReportCapture capture;
        SerializedFileWriter::Options options;
        options.formatVersion = c.version;
        options.bigEndian = c.bigEndian;
        options.longPathIDs = c.longPathIDs;
        WriteAssetFile("layout.assets", 3, options);

        const std::vector<UInt8> bytes = ReadBytes("layout.assets");
        const UInt32 metadataSize = BigEndian32(bytes, 0);
        const UInt32 fileSize = BigEndian32(bytes, 4);
        // This has to be an ASSERT: the old-layout check below indexes the bytes at fileSize -
        // metadataSize, which is meaningful only if the stored size is the real one.
        ASSERT_EQ(fileSize, bytes.size());
        EXPECT_EQ(BigEndian32(bytes, 8), c.version);
        // The endianness byte: in the header from version 9, else first in the metadata at the end.
        EXPECT_EQ(c.version >= 9 ? bytes[16] : bytes[fileSize - metadataSize], c.bigEndian ? 1 : 0);

        std::unique_ptr<SerializedFile> file = Open("layout.assets", c.builtin ? kBuiltinResourceFile : 0);
        ASSERT_NE(file, nullptr) << capture.Dump();
        EXPECT_EQ(file->ShouldSwapEndian(), c.bigEndian);
        // The target platform is known only from version 8 on; older files are expected to report
        // -2.
        EXPECT_EQ(file->GetTargetPlatform(), c.version >= 8 ? SerializedFile::kTargetPlatform : -2);
        ASSERT_EQ(file->GetObjectTable().size(), 3u);
        EXPECT_EQ(file->GetHighestPathID(), 3);
        for (int pathID = 1; pathID <= 3; ++pathID)
        {
            EXPECT_EQ(file->GetClassID(pathID), ClassID_PersistentTestAsset);
            ReadObjectResult result = Read(*file, pathID);
            ASSERT_TRUE(result.read);
            EXPECT_EQ(result.asset->m_Value, 100 * pathID);
            EXPECT_EQ(result.asset->m_Name, "asset " + std::to_string(pathID));
            EXPECT_EQ(result.asset->m_Data, std::vector<int>{pathID});
            EXPECT_EQ(result.asset->m_Scale, 1.0f);
            EXPECT_TRUE(result.asset->IsPersistent());
            // Deleted before the next pass, because each Read call here uses the same default
            // instance ID, 1000.
            Object::DeleteWithoutEvents(result.asset);
        }
        EXPECT_EQ(capture.Total(), 0u) << capture.Dump();
    }
}

// Covers when a foreign version text blocks loading. "2.0.0f1" is refused with two objects and no
// type-tree flag, yet loads when the table is empty, when the flag is set, or when the file is
// opened as a built-in resource. A text with a newline and 1 passes but one with a newline and 10
// does not, so matching the first digit is not enough.
TEST_F(SerializedFileTest, VersionTextIsCheckedOnlyWhereItMatters)
{
    struct Case
    {
        const char* versionText;
        int objectCount;
        SInt32 typeTreeFlag;
        bool builtin;
        bool loads;
    };
    const Case cases[] = {
        {"1.0.0f1", 2, 0, false, true},        {"anything at all\n1", 2, 0, false, true},
        {"anything at all\n10", 2, 0, false, false}, {"2.0.0f1", 2, 0, false, false},
        {"", 2, 0, false, false},              {"2.0.0f1", 0, 0, false, true},
        {"2.0.0f1", 2, 1, false, true},        {"2.0.0f1", 2, 0, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "\"" << c.versionText << "\" with " << c.objectCount << " objects");
        ReportCapture capture;
        SerializedFileWriter::Options options;
        options.engineVersion = c.versionText;
        options.typeTreeFlag = c.typeTreeFlag;
        WriteAssetFile("version.assets", c.objectCount, options);
        std::unique_ptr<SerializedFile> file = Open("version.assets", c.builtin ? kBuiltinResourceFile : 0);
        EXPECT_EQ(file != nullptr, c.loads) << capture.Dump();
        if (!c.loads)
        {
            const std::string expected = std::string("Invalid serialized file version. File: \"") +
                                         PathOf("version.assets") + "\". Expected version: 1.0.0f1. Actual version: " +
                                         c.versionText + ".";
            // A refusal gives two reports: the version message with the full path and both
            // versions, and the general one about corruption.
            EXPECT_EQ(capture.Count(expected), 1) << capture.Dump();
            EXPECT_EQ(capture.Count("because it is corrupted"), 1);
        }
        // The warning depends on the flag alone and must come exactly once when it is set.
        EXPECT_EQ(capture.Count("Serialized file contains typetrees but the target can't use them. Will ignore "
                                "typetrees."),
                  c.typeTreeFlag != 0 ? 1 : 0);
        // The type-tree flag does not stop the object table from being read.
        if (file != nullptr)
        {
            EXPECT_EQ(file->GetObjectTable().size(), static_cast<size_t>(c.objectCount));
        }
    }
}

TEST_F(SerializedFileTest, RefusesAnotherBuildTarget)
{
    ReportCapture capture;
    SerializedFileWriter::Options options;
    options.targetPlatform = 5;
    WriteAssetFile("target.assets", 1, options);
    EXPECT_EQ(Open("target.assets"), nullptr);
    EXPECT_EQ(capture.Count("The file can not be loaded because it was created for another build target that is not "
                            "compatible with this platform.\nPlease make sure to build asset bundles using the build "
                            "target platform that it is used by.\nFile's Build target is: 5\n"),
              1)
        << capture.Dump();
}

// Starts from one good version 9 file and damages a single property in each case. Every damaged
// copy must be refused with one corruption report that names the file.
TEST_F(SerializedFileTest, RefusesCorruptHeadersAndMetadata)
{
    WriteAssetFile("good.assets", 3);
    const std::vector<UInt8> good = ReadBytes("good.assets");
    const UInt32 fileSize = static_cast<UInt32>(good.size());
    // Byte starts in the entries count from this offset and not from the start of the file.
    const UInt32 dataOffset = BigEndian32(good, 12);
    const size_t lastEntry = kFirstEntryAt + 2 * kEntrySize;

    struct Case
    {
        const char* name;
        std::function<void(std::vector<UInt8>&)> corrupt;
    };
    // Lambdas with [&] use the sizes and offsets computed above. Several cases sit just past a
    // limit, such as fileSize + 1. The three entries have path IDs 1, 2 and 3, so writing 7 into
    // the first breaks the ascending order, and 0xFFFFFFFE reads as -2 when signed.
    const Case cases[] = {
        {"shorter than a header", [](std::vector<UInt8>& b) { b.resize(12); }},
        {"truncated by one byte", [](std::vector<UInt8>& b) { b.pop_back(); }},
        {"truncated inside the metadata", [](std::vector<UInt8>& b) { b.resize(60); }},
        {"metadata size of all ones", [](std::vector<UInt8>& b) { PutBigEndian32(b, 0, 0xFFFFFFFFu); }},
        {"metadata past the file", [&](std::vector<UInt8>& b) { PutBigEndian32(b, 0, fileSize); }},
        {"metadata too short for its table", [](std::vector<UInt8>& b) { PutBigEndian32(b, 0, 40); }},
        {"file size beyond the source", [&](std::vector<UInt8>& b) { PutBigEndian32(b, 4, fileSize + 1); }},
        {"file size of all ones", [](std::vector<UInt8>& b) { PutBigEndian32(b, 4, 0xFFFFFFFFu); }},
        {"version 1", [](std::vector<UInt8>& b) { PutBigEndian32(b, 8, 1); }},
        {"version 10", [](std::vector<UInt8>& b) { PutBigEndian32(b, 8, 10); }},
        {"data offset past the file", [&](std::vector<UInt8>& b) { PutBigEndian32(b, 12, fileSize + 1); }},
        {"endianness byte 2", [](std::vector<UInt8>& b) { b[16] = 2; }},
        {"huge object count", [](std::vector<UInt8>& b) { PutLittle32(b, kObjectCountAt, 0x7FFFFFFF); }},
        {"negative object count", [](std::vector<UInt8>& b) { PutLittle32(b, kObjectCountAt, 0xFFFFFFFFu); }},
        {"object one byte past the end",
         [&](std::vector<UInt8>& b) {
             const UInt32 start = Little32(b, lastEntry + 4);
             // Makes the last object end one byte too far. With a file size of 400, a data offset
             // of 200 and a start of 100, the size becomes 101 and the end 401.
             PutLittle32(b, lastEntry + 8, fileSize - dataOffset - start + 1);
         }},
        {"negative byte size", [&](std::vector<UInt8>& b) { PutLittle32(b, lastEntry + 8, 0xFFFFFFF0u); }},
        {"negative byte start", [&](std::vector<UInt8>& b) { PutLittle32(b, lastEntry + 4, 0x80000000u); }},
        {"path IDs out of order", [](std::vector<UInt8>& b) { PutLittle32(b, kFirstEntryAt, 7); }},
        {"negative path ID", [](std::vector<UInt8>& b) { PutLittle32(b, kFirstEntryAt, 0xFFFFFFFEu); }},
        {"huge external count",
         [&](std::vector<UInt8>& b) { PutLittle32(b, kFirstEntryAt + 3 * kEntrySize, 0x40000000); }},
        {"header of another kind of file", [](std::vector<UInt8>& b) { std::memcpy(b.data(), "\x89PNG\r\n\x1a\n", 8); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case damages its own copy, so no damage carries over to the next.
        std::vector<UInt8> bytes = good;
        c.corrupt(bytes);
        WriteBytes("bad.assets", bytes);
        ReportCapture capture;
        EXPECT_EQ(Open("bad.assets"), nullptr);
        EXPECT_EQ(capture.Count("Failed to read file '" + PathOf("bad.assets") + "' because it is corrupted."), 1)
            << capture.Dump();
    }
}

// Version 8 keeps its metadata at the end of the file, so its position is worked out from the two
// sizes in the header. The cases break that sum with a metadata size of zero, one larger than the
// file and a wrong file size, and also put 7 in the endianness byte that opens the metadata.
TEST_F(SerializedFileTest, RefusesCorruptOldLayouts)
{
    SerializedFileWriter::Options options;
    options.formatVersion = 8;
    WriteAssetFile("old.assets", 2, options);
    const std::vector<UInt8> good = ReadBytes("old.assets");
    const UInt32 fileSize = static_cast<UInt32>(good.size());
    const UInt32 metadataSize = BigEndian32(good, 0);
    const std::function<void(std::vector<UInt8>&)> cases[] = {
        [](std::vector<UInt8>& b) { PutBigEndian32(b, 0, 0); },
        [&](std::vector<UInt8>& b) { PutBigEndian32(b, 0, fileSize + 1); },
        [&](std::vector<UInt8>& b) { b[fileSize - metadataSize] = 7; },
        [&](std::vector<UInt8>& b) { PutBigEndian32(b, 4, fileSize + 100); },
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(i);
        std::vector<UInt8> bytes = good;
        cases[i](bytes);
        WriteBytes("bad.assets", bytes);
        ReportCapture capture;
        EXPECT_EQ(Open("bad.assets"), nullptr);
        EXPECT_EQ(capture.Count("because it is corrupted"), 1) << capture.Dump();
    }
}

TEST_F(SerializedFileTest, EmptyTableWithDataAtTheEndLoads)
{
    WriteAssetFile("empty.assets", 0);
    const std::vector<UInt8> bytes = ReadBytes("empty.assets");
    // With no objects the data offset equals the file size. This limit is valid, whereas one byte
    // more is refused in the corrupt header test.
    EXPECT_EQ(BigEndian32(bytes, 12), bytes.size());
    std::unique_ptr<SerializedFile> file = Open("empty.assets");
    ASSERT_NE(file, nullptr);
    // An empty table gives 0 as its highest path ID, and asking for the class of a missing object
    // gives -1 instead of failing.
    EXPECT_EQ(file->GetHighestPathID(), 0);
    EXPECT_FALSE(file->IsAvailable(1));
    EXPECT_EQ(file->GetClassID(1), -1);
}

TEST_F(SerializedFileTest, ObjectTableQueries)
{
    // 43 is a class known only by name (no factory), 218 an abstract one.
    SerializedFileWriter writer;
    const std::vector<UInt8> asset = AssetBytes(1, "a");
    writer.AddObject(2, ClassID_PersistentTestAsset, asset.data(), asset.size());
    writer.AddObject(4, 43, asset.data(), asset.size());
    writer.AddObject(6, ClassID_PersistentTestAbstract, asset.data(), asset.size());
    // The last argument marks the entry as destroyed: it stays in the table but is not available.
    writer.AddObject(8, ClassID_PersistentTestAsset, asset.data(), asset.size(), -1, true);
    writer.AddObject(10, 1012, asset.data(), asset.size(), 1012);
    writer.AddObject(12, ClassID_PersistentTestAsset, asset.data(), asset.size());
    ASSERT_TRUE(writer.WriteToFile(PathOf("table.assets")));

    std::unique_ptr<SerializedFile> file = Open("table.assets");
    ASSERT_NE(file, nullptr);
    std::vector<int> live;
    file->GetAllFileIDs(live);
    // Only 2 and 12 count as live. The others have a class that can't be created (4 and 6), are
    // marked destroyed (8) or carry the type ID 1012 (10).
    EXPECT_EQ(live, (std::vector<int>{2, 12}));
    EXPECT_FALSE(file->IsAvailable(8));
    // Index 4 is path ID 10, the fifth entry. It was written with 1012 for both class and type,
    // and both are expected to read as 1011.
    EXPECT_EQ(file->GetObjectTable()[4].classID, 1011);
    EXPECT_EQ(file->GetObjectTable()[4].typeID, 1011);

    // Destroying keeps the table ordered, with or without an entry.
    EXPECT_TRUE(file->DestroyObject(12));
    // There was no object 5, so the call returns false, yet it still adds an entry for 5, which
    // the order below shows between 4 and 6.
    EXPECT_FALSE(file->DestroyObject(5));
    EXPECT_TRUE(file->IsDirty());
    std::vector<int> order;
    for (const SerializedObjectInfo& info : file->GetObjectTable())
        order.push_back(info.pathID);
    EXPECT_EQ(order, (std::vector<int>{2, 4, 5, 6, 8, 10, 12}));
    EXPECT_FALSE(file->IsAvailable(12));
    EXPECT_FALSE(file->IsAvailable(5));

    ReportCapture capture;
    // Failed reads produce no asset to delete. They cover a class without a factory, an object
    // destroyed above and a path ID that is not in the table.
    EXPECT_FALSE(Read(*file, 4).read);
    EXPECT_EQ(capture.Count("Could not produce class with ID 43"), 1);
    EXPECT_FALSE(Read(*file, 12).read);
    EXPECT_FALSE(Read(*file, 99).read);
}

TEST_F(SerializedFileTest, ObjectDataThatDoesNotMatchItsClassIsReported)
{
    // An asset that claims fewer bytes than its fields take, and a script
    // whose entry holds 4 bytes more than it reads.
    SerializedFileWriter writer;
    const std::vector<UInt8> asset = AssetBytes(7, "a long enough name", {1, 2, 3, 4});
    // Only 12 bytes are stored for this asset. Its value fits, but the 18 characters of the name
    // alone need more.
    writer.AddObject(1, ClassID_PersistentTestAsset, asset.data(), 12);
    const std::vector<UInt8> neighbour = AssetBytes(8, "neighbour", {9, 9, 9});
    writer.AddObject(2, ClassID_PersistentTestAsset, neighbour.data(), neighbour.size());
    // The first four bytes are a little-endian 5, the field the script reads. The four 0xEE bytes
    // are the surplus that makes the report say 4 read but 8 expected.
    const UInt8 script[8] = {5, 0, 0, 0, 0xEE, 0xEE, 0xEE, 0xEE};
    writer.AddObject(3, ClassID_PersistentTestScript, script, sizeof(script));
    ASSERT_TRUE(writer.WriteToFile(PathOf("mismatch.assets")));
    std::unique_ptr<SerializedFile> file = Open("mismatch.assets");
    ASSERT_NE(file, nullptr);

    {
        ReportCapture capture;
        ReadObjectResult result = Read(*file, 1);
        ASSERT_TRUE(result.read);
        EXPECT_EQ(result.asset->m_Value, 7);
        // Nothing of the neighbour leaks in: what does not fit reads as empty.
        EXPECT_TRUE(result.asset->m_Data.empty());
        EXPECT_EQ(capture.Count("is corrupted"), 1) << capture.Dump();
        EXPECT_EQ(capture.Count("Mismatched serialization in the builtin class 'PersistentTestAsset'."), 1)
            << capture.Dump();
        Object::DeleteWithoutEvents(result.asset);
    }
    {
        ReportCapture capture;
        Object* object = nullptr;
        ASSERT_TRUE(file->ReadObject(3, 1002, kCreateObjectFromNonMainThread, true, object));
        EXPECT_EQ(static_cast<PersistentTestScript*>(object)->m_Field, 5);
        EXPECT_EQ(capture.Count("A script behaviour has a different serialization layout when loading. (Read 4 "
                                "bytes but expected 8 bytes)\nDid you #ifdef VELTO_EDITOR a section of your "
                                "serialized properties in any of your scripts?"),
                  1)
            << capture.Dump();
        Object::DeleteWithoutEvents(object);
    }
    {
        // Reading into an object of another class would scramble it.
        ReportCapture capture;
        Object* script = Object::CreateByClassID(ClassID_PersistentTestScript, 1004, kMemBaseObject,
                                                 kCreateObjectFromNonMainThread);
        EXPECT_FALSE(file->ReadObject(2, 1004, kCreateObjectFromNonMainThread, true, script));
        // The field still has its initial 0, which shows that the class is compared before any
        // data is transferred.
        EXPECT_EQ(static_cast<PersistentTestScript*>(script)->m_Field, 0);
        EXPECT_EQ(capture.Count("the file holds class 217"), 1) << capture.Dump();
        Object::DeleteWithoutEvents(script);
    }
}

TEST_F(SerializedFileTest, BuiltinResourceObjectsGetAllHideFlags)
{
    WriteAssetFile("builtin.assets", 1);
    // The same file is opened twice, so any difference in the flags comes from the options and not
    // from the stored bytes.
    for (TransferInstructionFlags options : {kNoTransferInstructionFlags, kBuiltinResourceFile})
    {
        std::unique_ptr<SerializedFile> file = Open("builtin.assets", options);
        ASSERT_NE(file, nullptr);
        // Opening adds kLoadFromSerializedFile by itself, even when no option is passed.
        EXPECT_EQ(file->GetOptions(), options | kLoadFromSerializedFile);
        ReadObjectResult result = Read(*file, 1);
        // The mask 0x78000 covers bits 15 to 18. All four must be set for a built-in resource, and
        // none otherwise.
        EXPECT_EQ(result.asset->GetFlagsWord() & 0x78000u, options != 0 ? 0x78000u : 0u);
        Object::DeleteWithoutEvents(result.asset);
    }
}

TEST_F(SerializedFileTest, ReadsFromArchiveMemoryBlocksAtAnOffset)
{
    WriteAssetFile("inner.assets", 2);
    const std::vector<UInt8> inner = ReadBytes("inner.assets");
    // Two blocks, the file starting 64 bytes in and crossing the block boundary.
    const size_t base = SerializedFile::kMemoryBlockSize - 64;
    // The 0xCD filler before the file and the 10 bytes after it stand for other archive content,
    // so a read that ignores the offset meets wrong data.
    std::vector<UInt8> archive(base + inner.size() + 10, 0xCD);
    std::copy(inner.begin(), inner.end(), archive.begin() + static_cast<std::ptrdiff_t>(base));
    // Holds everything from the block boundary on. The first 64 bytes of the file, its header and
    // first table entry, stay in the first block, so parsing the table has to cross over.
    std::vector<UInt8> second(archive.begin() + SerializedFile::kMemoryBlockSize, archive.end());
    // These point into the two vectors, which must not be resized while the file is in use. They
    // are declared before it and so outlive it.
    unsigned char* blocks[2] = {archive.data(), second.data()};

    SerializedFile file;
    // The size argument counts from the start of the first block, not from the start of the file,
    // so it is base plus the file's length and leaves out the trailing filler.
    ASSERT_TRUE(file.InitializeFromMemory("archive-entry", blocks, base + inner.size(), base, kLoadFromSerializedFile));
    EXPECT_TRUE(file.IsMemoryBacked());
    EXPECT_EQ(file.GetPathName(), "archive-entry");
    for (int pathID = 1; pathID <= 2; ++pathID)
    {
        ReadObjectResult result = Read(file, pathID);
        ASSERT_TRUE(result.read);
        EXPECT_EQ(result.asset->m_Name, "asset " + std::to_string(pathID));
        Object::DeleteWithoutEvents(result.asset);
    }
}

} // namespace
