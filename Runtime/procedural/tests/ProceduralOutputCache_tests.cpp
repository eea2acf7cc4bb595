// The output cache: folder names, the files a computation writes, a later
// material served from them without the kit, and damaged or planted files.

#include "Host/ProceduralKit/ProceduralKit.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/objects/streaming/CachingManager.h"
#include "Runtime/procedural/cache/ProceduralOutputCache.h"
#include "Runtime/procedural/tests/ProceduralTestSupport.h"

#include <fstream>
#include <set>
#include <iterator>

using namespace proceduraltest;

namespace
{
// Gives every material from Cached one fixed hash, so a material made later looks in the folder an
// earlier one wrote. The other helpers read and write that folder's files directly, which lets
// tests check or damage exact bytes.
class ProceduralOutputCacheTest : public RockTest
{
protected:
    void SetUp() override
    {
        // The base goes first: it empties the download cache and starts the system, so the folder
        // of this hash does not exist when a test begins.
        RockTest::SetUp();
        // With the other bytes zero, the folder name is 5a07 followed by 28 zeros.
        m_Hash.bytes[0] = 0x5A;
        m_Hash.bytes[1] = 0x07;
    }

    /// A behaviour-4 material of the hash; two made in turn share one folder.
    ProceduralMaterial* Cached()
    {
        ProceduralMaterial* material =
            MakeMaterial(m_Package, m_Source, "Rock", {"diffuse", "mask"}, kProceduralLoadingCache);
        // Replaces the hash of its own that MakeMaterial gave the material. This has to happen
        // before the first rebuild, since the hash names the folder.
        material->SetHash(m_Hash);
        return material;
    }

    std::string Folder() { return GetCachingManager().GetCurrentCache().GetPath(ProceduralCacheFolderName(m_Hash)); }
    std::string FileOf(const char* output, ProceduralMaterial* material)
    {
        return JoinPath(Folder(), ProceduralCacheFileName(TextureOf(material, output)->GetSubstanceBaseTextureUID()));
    }
    /// The names the folder's list holds; empty when it cannot be read.
    std::set<std::string> ListedNames()
    {
        std::vector<std::string> names;
        if (!CachingManager::ReadInfoFile(Folder(), nullptr, &names))
            return {};
        // A set makes the comparison independent of the order in which the files were written or
        // listed.
        return std::set<std::string>(names.begin(), names.end());
    }
    static std::vector<uint8_t> Bytes(const std::string& path)
    {
        // The stream iterators copy every byte, whitespace included. A file that cannot be opened
        // gives an empty vector.
        std::ifstream file(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    static void Write(const std::string& path, const std::vector<uint8_t>& bytes)
    {
        // Opening truncates the old file, so a shorter damaged version keeps no tail of the good
        // one. The temporary stream closes at the end of the statement, so the bytes are on file
        // before the next read.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }

    Hash128 m_Hash;
};

TEST(ProceduralCacheNames, FolderNamesAreFixedWidthHexSoNoTwoHashesShareOne)
{
    // As decimals joined without separators, (1, 0, 255) and (10, 255) were both "10255".
    Hash128 a;
    a.bytes[0] = 1;
    a.bytes[1] = 0;
    a.bytes[2] = 255;
    Hash128 b;
    b.bytes[0] = 10;
    b.bytes[1] = 255;
    // Two digits per byte give 32 for the whole hash: 1 is written 01 and 10 is written 0a.
    EXPECT_EQ(ProceduralCacheFolderName(a), "0100ff00000000000000000000000000");
    EXPECT_EQ(ProceduralCacheFolderName(b), "0aff0000000000000000000000000000");
    // The UID is printed unsigned here, whereas preset texts print the same number signed.
    EXPECT_EQ(ProceduralCacheFileName(4000000000u), "4000000000.cache");
}

TEST_F(ProceduralOutputCacheTest, AComputationWritesTheFilesAndALaterMaterialReadsThemWithoutTheKit)
{
    ProceduralMaterial* first = Cached();
    first->RebuildTextures();
    ComputeAndUpload();
    EXPECT_TRUE(first->HasFlag(kProceduralWrittenToCache));
    EXPECT_EQ(ListedNames(), (std::set<std::string>{"100.cache", "101.cache"}));
    const std::vector<uint8_t> file = Bytes(FileOf("mask", first));
    // Guards the indexing below, which reads header bytes up to 15.
    ASSERT_GE(file.size(), kProceduralCacheHeaderSize);
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 4), std::vector<uint8_t>(4, 0))
        << "the record's pointer is written 0";
    // Bytes 4 and 6 are the low bytes of the level-0 width and height, 8 and 4.
    EXPECT_EQ(file[4], 8);
    EXPECT_EQ(file[6], 4);
    // The mask's whole chain: 8x4, 4x2, 2x1, 1x1 RGBA32.
    const uint32_t chain = (32 + 8 + 2 + 1) * 4;
    // The chain's size is stored least significant byte first. The bytes are promoted to int as
    // they are joined, hence the cast on the other side.
    EXPECT_EQ(file[12] | file[13] << 8 | file[14] << 16 | file[15] << 24, static_cast<int>(chain));
    EXPECT_EQ(file.size(), chain + kProceduralCacheHeaderSize);
    EXPECT_TRUE(first->IsCachedDataAvailable());
    const std::vector<uint8_t> diffuse = LastPixels(TextureOf(first, "diffuse"));

    // A second load of the material: no computation, the same pixels.
    const uint64_t computations = ProceduralKit::GetStatistics().computations;
    ProceduralMaterial* second = Cached();
    second->RebuildTextures();
    ComputeAndUpload();
    EXPECT_EQ(ProceduralKit::GetStatistics().computations, computations);
    EXPECT_TRUE(TextureOf(second, "diffuse")->HasBeenGenerated());
    EXPECT_EQ(LastPixels(TextureOf(second, "diffuse")), diffuse);
    EXPECT_EQ(m_Device->LastUploadOf(TextureOf(second, "mask")->GetTextureID())->data.size(), chain);
}

// Damages the mask's file in seven ways and checks each time that it is refused, that only the
// mask is computed again and that the file ends up as it was.
TEST_F(ProceduralOutputCacheTest, DamagedFilesAreInvalidDeletedAndTheirOutputComputed)
{
    ProceduralMaterial* first = Cached();
    first->RebuildTextures();
    ComputeAndUpload();
    struct Case
    {
        const char* name;
        void (*damage)(std::vector<uint8_t>&);
    };
    // The header edits hit known fields: byte 4 is the width, byte 10 the mip count, where 8x4
    // allows at most 4, and byte 12 the low byte of the chain's size. As 172 fits in that byte,
    // clearing it makes the size 0.
    const Case cases[] = {
        {"one byte short", [](std::vector<uint8_t>& f) { f.pop_back(); }},
        {"one byte long", [](std::vector<uint8_t>& f) { f.push_back(0); }},
        {"a header larger than its data", [](std::vector<uint8_t>& f) { f[4] = 64; }},
        {"a size that disagrees with the file", [](std::vector<uint8_t>& f) { f[12] = 0; }},
        {"more mips than the sides have", [](std::vector<uint8_t>& f) { f[10] = 9; }},
        {"a header only", [](std::vector<uint8_t>& f) { f.resize(16); }},
        {"empty", [](std::vector<uint8_t>& f) { f.clear(); }},
    };
    const std::vector<uint8_t> good = Bytes(FileOf("mask", first));
    for (const Case& c : cases)
    {
        // Each case starts from the good bytes, so the damages don't add up.
        std::vector<uint8_t> damaged = good;
        c.damage(damaged);
        Write(FileOf("mask", first), damaged);
        EXPECT_FALSE(first->IsCachedDataAvailable()) << c.name;
        const uint64_t outputs = ProceduralKit::GetStatistics().outputsComputed;
        ProceduralMaterial* again = Cached();
        again->RebuildTextures();
        ComputeAndUpload();
        // The diffuse file is still intact and is served from the cache, so the count of computed
        // outputs rises by one and not by two.
        EXPECT_EQ(ProceduralKit::GetStatistics().outputsComputed, outputs + 1) << c.name << ": the mask alone";
        EXPECT_EQ(m_Device->LastUploadOf(TextureOf(again, "mask")->GetTextureID())->data.size(),
                  good.size() - kProceduralCacheHeaderSize)
            << c.name;
        // The same inputs give the same pixels, so the rewritten file must match the first one
        // byte for byte.
        EXPECT_EQ(Bytes(FileOf("mask", first)), good) << c.name << ": written again";
        Destroy(again);
    }
}

TEST_F(ProceduralOutputCacheTest, AChangedInputStopsReadingAndWritingUntilTheNextLoad)
{
    ProceduralMaterial* rock = Cached();
    const float seed[4] = {8, 0, 0, 0};
    rock->SetProceduralVector("$randomseed", seed);
    EXPECT_TRUE(rock->HasFlag(kProceduralChangedSinceLoad)) << "an unlinked material takes the value at once";
    rock->RebuildTextures();
    ComputeAndUpload();
    EXPECT_FALSE(DirectoryExists(Folder())) << "nothing written";
    EXPECT_TRUE(TextureOf(rock, "diffuse")->HasBeenGenerated());

    // Has the same hash but untouched inputs, so it is allowed to write the folder that the
    // changed material left alone.
    ProceduralMaterial* fresh = Cached();
    fresh->RebuildTextures();
    ComputeAndUpload();
    ASSERT_TRUE(DirectoryExists(Folder()));
    const std::vector<uint8_t> written = Bytes(FileOf("diffuse", fresh));

    // The changed material computes though the files exist, and leaves them.
    const uint64_t computations = ProceduralKit::GetStatistics().computations;
    // Another seed makes sure there is something to compute. The files hold the pixels of the
    // source's seed 5, so if this material wrote its own, the comparison below would notice.
    const float other[4] = {9, 0, 0, 0};
    rock->SetProceduralVector("$randomseed", other);
    rock->RebuildTextures();
    ComputeAndUpload();
    EXPECT_EQ(ProceduralKit::GetStatistics().computations, computations + 1);
    EXPECT_EQ(Bytes(FileOf("diffuse", fresh)), written);
    EXPECT_FALSE(rock->HasFlag(kProceduralWrittenToCache));
}

TEST_F(ProceduralOutputCacheTest, AListThatNamesFilesOutsideItsFolderIsNotFollowed)
{
    ProceduralMaterial* rock = Cached();
    rock->RebuildTextures();
    ComputeAndUpload();
    // The file lies in the parent of the cache folder, so the climbing name and the absolute one
    // planted below both lead to it.
    const std::string outside = JoinPath(GetDirectoryPart(Folder()), "keep.txt");
    Write(outside, {1, 2, 3});
    // A planted list: a climbing name and an absolute one.
    std::ofstream(JoinPath(Folder(), "__info")) << "-1\n0\n2\n../keep.txt\n" << outside << "\n";
    // The two real files are still in the folder, but the list no longer names them, so the data
    // doesn't count as available.
    EXPECT_FALSE(rock->IsCachedDataAvailable());
    ProceduralMaterial* again = Cached();
    again->RebuildTextures();
    ComputeAndUpload();
    EXPECT_TRUE(FileExists(outside)) << "nothing outside the folder is touched";
    // Computing again replaced the planted list with one naming just the two outputs.
    EXPECT_EQ(ListedNames(), (std::set<std::string>{"100.cache", "101.cache"})) << "the list is the cache's own again";
}

TEST_F(ProceduralOutputCacheTest, ParsedFilesHandTheirChainToTheKitAllocator)
{
    ProceduralMaterial* rock = Cached();
    rock->RebuildTextures();
    ComputeAndUpload();
    const std::vector<uint8_t> file = Bytes(FileOf("mask", rock));
    SubstanceOutputRecord record;
    ASSERT_TRUE(ParseProceduralCacheFile(file.data(), file.size(), TextureFormat::RGBA32, record));
    EXPECT_EQ(record.level0Width, 8);
    EXPECT_EQ(record.level0Height, 4);
    // The record's buffer holds the pixel chain alone, so it is compared with the file's bytes
    // after the 16-byte header.
    EXPECT_EQ(0, std::memcmp(record.buffer, file.data() + kProceduralCacheHeaderSize, file.size() - 16));
    // The buffer came from the kit's allocator and now belongs to the caller, so it has to be
    // returned through OnFree and not through free or delete.
    SubstanceSystem::OnFree(record.buffer);
    EXPECT_FALSE(ParseProceduralCacheFile(file.data(), file.size(), TextureFormat::PVRTC_RGBA4, record))
        << "a chain of another format is another size";
    // The record still held the address freed above. A failed parse resets it to null, so the
    // caller has nothing to release.
    EXPECT_EQ(record.buffer, nullptr);
}

} // namespace
