// A container file's header and directory come from outside: every size,
// count, offset and name is checked before anything is allocated or
// registered, and a refused file leaves nothing open.

#include "Runtime/objects/streaming/AssetBundleFileDirectory.h"
#include "Runtime/objects/streaming/AssetBundleLoading.h"
#include "Runtime/objects/streaming/tests/BundleTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <functional>

namespace
{
// Where make_container.py puts the fields of a one-level stored container:
// "VeltoRaw", the version, "velto-test", "1.0.0f1", the unused value, then
// these words; the directory follows the header.
constexpr size_t kHeaderSizeAt = 36;
constexpr size_t kLevelCountAt = 44;
constexpr size_t kDirectorySizeAt = 60;
constexpr size_t kHeaderSize = 64;
constexpr size_t kFileCountAt = kHeaderSize;

void PutU32(std::vector<UInt8>& bytes, size_t at, UInt32 value)
{
    bytes[at] = static_cast<UInt8>(value >> 24);
    bytes[at + 1] = static_cast<UInt8>(value >> 16);
    bytes[at + 2] = static_cast<UInt8>(value >> 8);
    bytes[at + 3] = static_cast<UInt8>(value);
}

UInt32 GetU32(const std::vector<UInt8>& bytes, size_t at)
{
    return (UInt32(bytes[at]) << 24) | (UInt32(bytes[at + 1]) << 16) | (UInt32(bytes[at + 2]) << 8) | bytes[at + 3];
}

/// The position of the first entry's offset word (after its name).
size_t FirstOffsetAt(const std::vector<UInt8>& bytes)
{
    size_t at = kFileCountAt + 4;
    while (bytes[at] != 0)
        ++at;
    return at + 1;
}

class AssetBundleFileTest : public BundleTest
{
protected:
    std::string WriteDamaged(const std::string& name, const std::vector<UInt8>& bytes)
    {
        WriteBytes(name, bytes);
        return PathOf(name);
    }
};

TEST(AssetBundleFileDirectory, ReadsPlainNamesAtTheirPlaceInTheContainer)
{
    // Two files after a 33-byte directory, in 100 bytes of data at 60.
    const UInt8 directory[] = {0, 0, 0, 2, 'C', 'A', 'B', 0, 0, 0, 0, 33, 0, 0, 0, 7,
                               'x', 0, 0, 0, 0, 40, 0, 0, 0, 60};
    AssetBundleFileDirectory list;
    ASSERT_TRUE(ReadFileDirectory(list, directory, directory + sizeof(directory), 60, 100));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "CAB");
    EXPECT_EQ(list[0].offset, 93u);
    EXPECT_EQ(list[0].size, 7u);
    EXPECT_EQ(list[1].offset, 100u);
    EXPECT_EQ(list[1].size, 60u);

    // The second file's end is one byte beyond the data.
    EXPECT_FALSE(ReadFileDirectory(list, directory, directory + sizeof(directory), 60, 99));
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(ReadFileDirectory(list, directory, directory + sizeof(directory) - 1, 60, 100));

    for (const char* name : {"", "..", "a/b", "..x", "a\\b"})
        EXPECT_FALSE(IsPlainBundleFileName(name)) << name;
    for (const char* name : {"CAB-1", "sharedassets0.assets", "a.b"})
        EXPECT_TRUE(IsPlainBundleFileName(name)) << name;
}

TEST_F(AssetBundleFileTest, HeadersAndDirectoriesThatDoNotFitTheFileAreRefused)
{
    const std::string good =
        WriteContainer("good.raw", true, {{"CAB-one", MakeBundleFile("CAB-one")}, {"CAB-two", MakePlainFile("CAB-two", 9)}});
    const std::vector<UInt8> bytes = ReadContainer(good);
    ASSERT_EQ(GetU32(bytes, kHeaderSizeAt), kHeaderSize);
    ASSERT_EQ(GetU32(bytes, kLevelCountAt), 1u);
    ASSERT_EQ(GetU32(bytes, kFileCountAt), 2u);
    const UInt32 fileLength = static_cast<UInt32>(bytes.size());
    const size_t offsetAt = FirstOffsetAt(bytes);

    struct Case
    {
        const char* what;
        std::function<void(std::vector<UInt8>&)> damage;
        const char* error;
    };
    const char* kParse = "Failed to parsed asset bundle header";
    const std::vector<Case> cases = {
        {"42 bytes", [](std::vector<UInt8>& b) { b.resize(42); }, "Error while reading asset bundle header!"},
        {"coded signature", [](std::vector<UInt8>& b) { std::memcpy(b.data(), "VeltoWeb", 8); },
         "This asset bundle was not created with UncompressedAssetBundle flag, expected id 'VeltoRaw', got 'VeltoWeb'"},
        {"header beyond the file", [&](std::vector<UInt8>& b) { PutU32(b, kHeaderSizeAt, fileLength + 1); }, kParse},
        {"header before its own fields", [](std::vector<UInt8>& b) { PutU32(b, kHeaderSizeAt, 50); }, kParse},
        {"level rows beyond the header", [](std::vector<UInt8>& b) { PutU32(b, kLevelCountAt, 0x20000000); }, kParse},
        {"directory beyond the file", [&](std::vector<UInt8>& b) { PutU32(b, kDirectorySizeAt, fileLength); }, kParse},
        {"directory cut short", [](std::vector<UInt8>& b) { PutU32(b, kDirectorySizeAt, 9); }, kParse},
        {"count beyond the directory", [](std::vector<UInt8>& b) { PutU32(b, kFileCountAt, 0x7fffffff); }, kParse},
        {"entry beyond the file", [&](std::vector<UInt8>& b) { PutU32(b, offsetAt, fileLength); }, kParse},
        {"entry size beyond the file", [&](std::vector<UInt8>& b) { PutU32(b, offsetAt + 4, fileLength); }, kParse},
        {"entry name climbing out", [](std::vector<UInt8>& b) { std::memcpy(b.data() + kFileCountAt + 4, "../", 3); }, kParse},
        {"entry name with a folder", [](std::vector<UInt8>& b) { b[kFileCountAt + 7] = '/'; }, kParse},
        {"repeated entry name",
         [](std::vector<UInt8>& b) {
             // The second name, "CAB-two", becomes "CAB-one".
             std::memcpy(b.data() + FirstOffsetAt(b) + 8, "CAB-one", 7);
         },
         kParse},
    };
    int index = 0;
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        std::vector<UInt8> damaged = bytes;
        test.damage(damaged);
        const std::string path = WriteDamaged("damaged" + std::to_string(++index), damaged);
        ReportCapture capture;
        EXPECT_EQ(CreateAssetBundleFromFile(path), nullptr);
        EXPECT_EQ(capture.Count(test.error), 1) << capture.Dump();
        EXPECT_EQ(capture.Total(), 1u) << capture.Dump();
        EXPECT_FALSE(m_Manager->IsStreamLoaded("CAB-one"));
        EXPECT_FALSE(m_Manager->IsStreamLoaded("CAB-two"));
        EXPECT_EQ(CountLoadedOfClass(ClassID(AssetBundle)), 0);
    }

    // Unreadable paths give null without a word.
    ReportCapture capture;
    EXPECT_EQ(CreateAssetBundleFromFile(PathOf("missing.raw")), nullptr);
    EXPECT_EQ(capture.Total(), 0u);

    // What is no regular file is not opened: a pipe would wait for a writer
    // for good, a device would never end.
    std::filesystem::create_directories(PathOf("folder.raw"));
    ASSERT_EQ(mkfifo(PathOf("pipe.raw").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", PathOf("zero.raw"));
    for (const char* name : {"folder.raw", "pipe.raw", "zero.raw"})
    {
        ReportCapture refusal;
        EXPECT_EQ(CreateAssetBundleFromFile(PathOf(name)), nullptr) << name;
        EXPECT_EQ(refusal.Count("The asset bundle '" + PathOf(name) + "' is a folder, a pipe or a device, not a file."), 1)
            << refusal.Dump();
    }

    // The undamaged file still opens.
    AssetBundle* bundle = CreateAssetBundleFromFile(good);
    ASSERT_NE(bundle, nullptr) << capture.Dump();
    EXPECT_TRUE(bundle->Contains("hero"));
}

TEST_F(AssetBundleFileTest, AFileThatFailsToRegisterTakesBackTheOnesBeforeIt)
{
    std::vector<UInt8> notSerialized(256, 0xEE);
    const std::string path = WriteContainer("half.raw", true,
                                            {{"CAB-good", MakeBundleFile("CAB-good")}, {"CAB-bad", notSerialized}});
    ReportCapture capture;
    EXPECT_EQ(CreateAssetBundleFromFile(path), nullptr);
    EXPECT_EQ(capture.Count("The asset bundle '" + path +
                            "' can't be loaded because it was not built with the right version or build target."),
              1)
        << capture.Dump();
    EXPECT_FALSE(m_Manager->IsStreamLoaded("CAB-good"));
    EXPECT_FALSE(m_Manager->IsStreamLoaded("CAB-bad"));
    EXPECT_EQ(CountLoadedOfClass(ClassID(AssetBundle)), 0);

    // Nothing half-open blocks a sound bundle of the same first file afterwards.
    const std::string sound = WriteContainer("sound.raw", true, {{"CAB-good", MakeBundleFile("CAB-good")}});
    EXPECT_NE(CreateAssetBundleFromFile(sound), nullptr) << capture.Dump();
}

} // namespace
