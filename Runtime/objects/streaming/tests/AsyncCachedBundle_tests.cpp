// Loading a bundle from a download-cache folder the test makes, through the
// preload manager.

#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/objects/streaming/AsyncCachedVeltoWebStream.h"
#include "Runtime/objects/streaming/CachingManager.h"
#include "Runtime/objects/streaming/Crc32.h"
#include "Runtime/objects/streaming/PreloadManager.h"
#include "Runtime/objects/streaming/tests/BundleTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Puts bundle files into a cache folder, loads them by URL, version and CRC through the caching
// manager, and checks the finished operation. Load queues the work, drains the preload manager and
// hands back an operation that the caller must release. The operation gives the bundle as an
// instance ID, or 0 with an error text. Bundles outlive their operation, so their files stay
// loaded until the bundle is unloaded.
constexpr const char* kURL = "http://127.0.0.1/bundles/level.velto3d?session=4";

class AsyncCachedBundleTest : public BundleTest
{
protected:
    /// The level's first file: PreloadData at path ID 1, the bundle at 2.
    std::vector<ContainerFile> LevelFiles()
    {
        BundleFileLayout layout;
        layout.preloadDataAtPathOne = true;
        return {{"CAB-level", MakeBundleFile("CAB-level", layout)}, {"CAB-level-extra", MakePlainFile("CAB-level-extra", 3)}};
    }

    static UInt32 CrcOf(const std::vector<ContainerFile>& files)
    {
        // One checksum runs over all files in list order, so swapping two files changes the
        // result.
        UInt32 crc = Crc32Begin();
        for (const ContainerFile& file : files)
            crc = Crc32Update(crc, file.bytes.data(), file.bytes.size());
        return Crc32End(crc);
    }

    /// Queues the load, drains the preload manager and returns the done operation.
    static AsyncCachedVeltoWebStream* Load(const std::string& url, int version, UInt32 crc)
    {
        AsyncCachedVeltoWebStream* load = GetCachingManager().LoadCachedBundleAsync(url, version, crc);
        EXPECT_NE(load, nullptr);
        // An ASSERT needs a function that returns void, so the null case is checked and left by
        // hand.
        if (load == nullptr)
            return nullptr;
        // One reference belongs to the caller and the other to the queued work, so the caller can
        // still read the operation after it has run.
        EXPECT_EQ(load->GetReferenceCount(), 2);
        GetPreloadManager().DrainQueue();
        EXPECT_TRUE(load->IsDone());
        EXPECT_FLOAT_EQ(load->GetProgress(), 1.0f);
        return load;
    }
};

TEST_F(AsyncCachedBundleTest, ACachedLevelBundleIsFoundBehindItsPreloadData)
{
    const std::vector<ContainerFile> files = LevelFiles();
    MakeCachedBundle(kURL, 1, files);

    // A CRC of 0 loads the files without comparing them. The second pass gives the real value,
    // which must lead to the same bundle.
    for (UInt32 crc : {0u, CrcOf(files)})
    {
        SCOPED_TRACE(crc);
        ReportCapture capture;
        AsyncCachedVeltoWebStream* load = Load(kURL, 1, crc);
        ASSERT_NE(load, nullptr);
        EXPECT_EQ(load->GetError(), "");
        EXPECT_FALSE(load->HasFinalError());

        Object* object = Object::FindObjectByInstanceID(load->GetAssetBundleInstanceID());
        ASSERT_NE(object, nullptr);
        ASSERT_EQ(object->GetClassID(), ClassID(AssetBundle));
        AssetBundle& bundle = *static_cast<AssetBundle*>(object);
        // The ID must be that of path ID 2. Path ID 1 holds the preload data, so taking the first
        // object of the file would give the wrong one.
        EXPECT_EQ(bundle.GetInstanceID(), m_Manager->GetInstanceIDFromPathAndFileID("CAB-level", 2));
        EXPECT_TRUE(bundle.Contains("Hero"));
        ASSERT_NE(bundle.LoadNamed("hero", ClassID_PersistentTestAsset), nullptr);
        ASSERT_NE(bundle.GetCachedFiles(), nullptr);
        EXPECT_EQ(bundle.GetCachedFiles()->version, 1);
        EXPECT_EQ(bundle.GetCachedFiles()->names, (std::vector<std::string>{"CAB-level", "CAB-level-extra"}));
        EXPECT_EQ(capture.Total(), 0u) << capture.Dump();
        load->Release();

        // The second pass loads the same names, which would be refused as already loaded without
        // this. The operation is already released, so only the bundle still holds the files.
        GetPlayerLoop().UnloadAssetBundle(bundle, true);
        EXPECT_FALSE(m_Manager->IsStreamLoaded("CAB-level"));
        EXPECT_FALSE(m_Manager->IsStreamLoaded("CAB-level-extra"));
    }
}

TEST_F(AsyncCachedBundleTest, FilesWithoutABundleObjectGetAMadeOne)
{
    BundleFileLayout none;
    none.bundlePathID = 0;
    MakeCachedBundle(kURL, 0, {{"CAB-bare", MakeBundleFile("CAB-bare", none)}});
    AsyncCachedVeltoWebStream* load = Load(kURL, 0, 0);
    ASSERT_NE(load, nullptr);
    AssetBundle* bundle = static_cast<AssetBundle*>(Object::FindObjectByInstanceID(load->GetAssetBundleInstanceID()));
    ASSERT_NE(bundle, nullptr) << load->GetError();
    // The ID is negative because the bundle was made at run time and not read from CAB-bare.
    EXPECT_LT(bundle->GetInstanceID(), 0);
    EXPECT_TRUE(bundle->m_Container.empty());
    ASSERT_NE(bundle->GetCachedFiles(), nullptr);
    load->Release();
}

TEST_F(AsyncCachedBundleTest, FailuresAreKeptInTheOperation)
{
    const std::vector<ContainerFile> files = LevelFiles();
    const std::string folder = MakeCachedBundle(kURL, 2, files);

    // Another version was never cached.
    AsyncCachedVeltoWebStream* missing = Load(kURL, 5, 0);
    // The folder for version 5 does not exist, so the load already fails at its __info file.
    EXPECT_EQ(missing->GetError(), "Could not read __info file.");
    EXPECT_EQ(missing->GetAssetBundleInstanceID(), 0);
    missing->Release();

    // A wrong CRC removes the damaged folder.
    const UInt32 actual = CrcOf(files);
    // Flipping the lowest bit gives a value that surely differs from the real checksum.
    AsyncCachedVeltoWebStream* damaged = Load(kURL, 2, actual ^ 1);
    EXPECT_EQ(damaged->GetError(), FormatString("CRC Mismatch. Provided %x, calculated %x from downloaded data. Will "
                                                "not load cached AssetBundle",
                                                actual ^ 1, actual));
    // A damaged cache entry is not final, unlike the name clash in the next test.
    EXPECT_FALSE(damaged->HasFinalError());
    EXPECT_EQ(damaged->GetAssetBundleInstanceID(), 0);
    EXPECT_FALSE(DirectoryExists(folder));
    EXPECT_FALSE(m_Manager->IsStreamLoaded("CAB-level"));
    damaged->Release();
}

TEST_F(AsyncCachedBundleTest, AFileNameAlreadyLoadedIsAFinalError)
{
    const std::vector<ContainerFile> files = LevelFiles();
    MakeCachedBundle(kURL, 1, files);
    // Another download whose second file has the name of the first's.
    MakeCachedBundle("http://127.0.0.1/other.velto3d", 1,
                     {{"CAB-other", MakeBundleFile("CAB-other")}, {"CAB-level-extra", MakePlainFile("CAB-level-extra", 4)}});

    AsyncCachedVeltoWebStream* first = Load(kURL, 1, 0);
    ASSERT_NE(first->GetAssetBundleInstanceID(), 0) << first->GetError();
    AsyncCachedVeltoWebStream* second = Load("http://127.0.0.1/other.velto3d", 1, 0);
    EXPECT_EQ(second->GetError(), "Cannot load cached AssetBundle. A file of the same name is already loaded from "
                                  "another AssetBundle.");
    EXPECT_TRUE(second->HasFinalError());
    EXPECT_EQ(second->GetAssetBundleInstanceID(), 0);
    // The refused download's files are not left half open.
    EXPECT_FALSE(m_Manager->IsStreamLoaded("CAB-other"));
    // This name still belongs to the first bundle, so cleaning up the refused load must not close
    // it.
    EXPECT_TRUE(m_Manager->IsStreamLoaded("CAB-level-extra"));
    first->Release();
    second->Release();
}

} // namespace
