/*
 * Checks what unloading a bundle does to its file, to the bundle object and to objects loaded from
 * that file. The fixture writes one asset file and loads an object from it; each test then lays a
 * bundle made from code over that file, or over none, and unloads it.
 */
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/objects/streaming/AssetBundle.h"
#include "Runtime/player/levels/tests/LevelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
/// A bundle made from code whose files are the cached list.
AssetBundle* MakeBundleOverFiles(const std::vector<std::string>& files)
{
    AssetBundle* bundle = ProduceObject<AssetBundle>();
    // An empty list leaves the bundle without any cached-files record, which is the case the last
    // test needs.
    if (!files.empty())
    {
        AssetBundleCachedFiles* cached = VELTO_NEW(AssetBundleCachedFiles, kMemFile)();
        cached->names = files;
        bundle->SetCachedFiles(cached);
    }
    return bundle;
}
} // namespace

class PlayerAssetBundleUnload : public LevelLoadTest
{
protected:
    void SetUp() override
    {
        LevelLoadTest::SetUp();
        WriteAssetFile("bundle-a", 2);
        m_AssetID = m_Manager->GetInstanceIDFromPathAndFileID("bundle-a", 1);
        ASSERT_NE(m_Manager->LoadObject(m_AssetID), nullptr);
    }

    int m_AssetID = 0;
};

TEST_F(PlayerAssetBundleUnload, LoadedObjectsStayUsableUnlessAllAreUnloaded)
{
    for (bool unloadAll : {false, true})
    {
        SCOPED_TRACE(unloadAll ? "unload all" : "keep objects");
        // The file is opened again for the second round.
        m_AssetID = m_Manager->GetInstanceIDFromPathAndFileID("bundle-a", 1);
        // False in the first round, where SetUp has already loaded the asset. That round ends by
        // destroying it, so the second round loads it afresh.
        if (Object::FindObjectByInstanceID(m_AssetID) == nullptr)
        {
            ASSERT_NE(m_Manager->LoadObject(m_AssetID), nullptr);
        }
        AssetBundle* bundle = MakeBundleOverFiles({"bundle-a"});
        // Kept as an ID because the unload destroys the bundle, after which the pointer must not
        // be used.
        const int bundleID = bundle->GetInstanceID();

        ReportCapture capture;
        UnloadAssetBundleFiles(*bundle, unloadAll);

        EXPECT_EQ(capture.Total(), 0u) << capture.Dump();
        // The player's destruction refuses bundles: the unload destroys it itself.
        EXPECT_EQ(Object::FindObjectByInstanceID(bundleID), nullptr);
        EXPECT_EQ(m_Loop.m_RefusedBundles, 0);
        EXPECT_FALSE(m_Manager->IsStreamLoaded("bundle-a"));
        PersistentTestAsset* asset = static_cast<PersistentTestAsset*>(Object::FindObjectByInstanceID(m_AssetID));
        if (unloadAll)
        {
            EXPECT_EQ(asset, nullptr);
        }
        else
        {
            ASSERT_NE(asset, nullptr);
            EXPECT_EQ(asset->m_Value, 100);
            // Cut loose from the closed file, it is no longer one of its objects.
            EXPECT_FALSE(asset->IsPersistent());
            // The unload left this object alive, so the test frees it itself.
            DestroyObjectAndFree(asset);
        }
    }
}

TEST_F(PlayerAssetBundleUnload, ABundleWithoutFilesIsReportedAndKept)
{
    AssetBundle* bundle = MakeBundleOverFiles({});
    const int bundleID = bundle->GetInstanceID();
    ReportCapture capture;
    UnloadAssetBundleFiles(*bundle, true);
    EXPECT_EQ(capture.Count("Resource file has already been unloaded."), 1) << capture.Dump();
    EXPECT_EQ(Object::FindObjectByInstanceID(bundleID), bundle);
    // Even with unloadAll true, the asset and its open file stay, since this bundle names no
    // files.
    EXPECT_NE(Object::FindObjectByInstanceID(m_AssetID), nullptr);
    EXPECT_TRUE(m_Manager->IsStreamLoaded("bundle-a"));
}
