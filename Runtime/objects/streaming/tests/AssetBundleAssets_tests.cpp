// Loading a bundle's assets in the background, and unloading bundles with or
// without the objects loaded from them.

#include "Runtime/objects/streaming/AssetBundleAssetLoading.h"
#include "Runtime/objects/streaming/AssetBundleLoading.h"
#include "Runtime/objects/streaming/PreloadLevelOperation.h"
#include "Runtime/objects/streaming/PreloadManager.h"
#include "Runtime/objects/streaming/tests/BundleTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class AssetBundleAssetsTest : public BundleTest
{
protected:
    AssetBundle* OpenMainBundle()
    {
        const std::string path = WriteContainer("main.raw", true, {{"CAB-main", MakeBundleFile("CAB-main")}});
        AssetBundle* bundle = CreateAssetBundleFromFile(path);
        EXPECT_NE(bundle, nullptr);
        return bundle;
    }

    int InstanceIDOf(int pathID) { return m_Manager->GetInstanceIDFromPathAndFileID("CAB-main", pathID); }
};

TEST_F(AssetBundleAssetsTest, AnAssetLoadsInTheBackgroundUnlessItIsThereAlready)
{
    AssetBundle* bundle = OpenMainBundle();
    ASSERT_NE(bundle, nullptr);
    ASSERT_EQ(Object::FindObjectByInstanceID(InstanceIDOf(kHeroPathID)), nullptr);

    PreloadLevelOperation* load = LoadAssetBundleAssetAsync(*bundle, "HERO");
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->GetLoadKind(), kLoadAssetBundleAsset);
    EXPECT_EQ(std::vector<int>(load->GetPreloadList().begin(), load->GetPreloadList().end()),
              (std::vector<int>{InstanceIDOf(kHeroPartPathID), InstanceIDOf(kHeroPathID)}));
    GetPreloadManager().DrainQueue();
    EXPECT_TRUE(load->IsDone());
    EXPECT_NE(Object::FindObjectByInstanceID(InstanceIDOf(kHeroPathID)), nullptr);
    EXPECT_NE(Object::FindObjectByInstanceID(InstanceIDOf(kHeroPartPathID)), nullptr);
    load->Release();

    // In memory now, missing, or with nothing to preload: done at once, nothing queued.
    for (const char* name : {"hero", "missing", ""})
    {
        SCOPED_TRACE(name);
        PreloadLevelOperation* again = LoadAssetBundleAssetAsync(*bundle, name);
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(again->IsDone());
        EXPECT_FLOAT_EQ(again->GetProgress(), 1.0f);
        EXPECT_EQ(GetPreloadManager().GetQueuedCount(), 0u);
        EXPECT_FALSE(GetPreloadManager().IsLoadingOrQueued());
        again->Release();
    }
}

TEST_F(AssetBundleAssetsTest, TheMainAssetComesWithItsPreloadList)
{
    AssetBundle* bundle = OpenMainBundle();
    ASSERT_NE(bundle, nullptr);
    PreloadAssetBundleAsset(*bundle, "prop");
    EXPECT_NE(Object::FindObjectByInstanceID(InstanceIDOf(kPropTransformPathID)), nullptr);
    EXPECT_EQ(Object::FindObjectByInstanceID(InstanceIDOf(kHeroPartPathID)), nullptr);

    Object* main = bundle->GetMainAsset();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->GetInstanceID(), InstanceIDOf(kHeroPathID));
    EXPECT_NE(Object::FindObjectByInstanceID(InstanceIDOf(kHeroPartPathID)), nullptr);
}

TEST_F(AssetBundleAssetsTest, UnloadingDestroysOrKeepsTheLoadedObjectsAndClosesTheFiles)
{
    for (bool destroyObjects : {true, false})
    {
        SCOPED_TRACE(destroyObjects ? "with objects" : "without objects");
        AssetBundle* bundle = OpenMainBundle();
        ASSERT_NE(bundle, nullptr);
        const int bundleID = bundle->GetInstanceID();
        PersistentTestAsset* hero = static_cast<PersistentTestAsset*>(bundle->LoadNamed("hero", ClassID(Object)));
        ASSERT_NE(hero, nullptr);
        const int heroID = hero->GetInstanceID();
        const int partID = hero->m_Ref.GetInstanceID();
        ASSERT_NE(Object::FindObjectByInstanceID(partID), nullptr);

        TestPlayerLoop playerLoop;
        ReportCapture capture;
        playerLoop.UnloadAssetBundle(*bundle, destroyObjects);
        EXPECT_EQ(capture.Total(), 0u) << capture.Dump();
        EXPECT_EQ(Object::FindObjectByInstanceID(bundleID), nullptr);
        EXPECT_FALSE(m_Manager->IsStreamLoaded("CAB-main"));
        if (destroyObjects)
        {
            EXPECT_EQ(Object::FindObjectByInstanceID(heroID), nullptr);
            EXPECT_EQ(Object::FindObjectByInstanceID(partID), nullptr);
            // The file's objects go through the player loop's destruction;
            // the bundle itself not, since that refuses asset bundles.
            EXPECT_EQ(playerLoop.m_Destroyed.size(), 2u);
        }
        else
        {
            // Kept, but no longer tied to the closed file.
            ASSERT_EQ(Object::FindObjectByInstanceID(heroID), hero);
            EXPECT_FALSE(hero->IsPersistent());
            EXPECT_EQ(hero->m_Value, kHeroValue);
            EXPECT_TRUE(playerLoop.m_Destroyed.empty());
            DestroyObjectAndFree(hero);
            DestroyObjectAndFree(Object::FindObjectByInstanceID(partID));
        }
    }

    // A bundle with none of its files known has nothing to unload.
    AssetBundle* orphan = ProduceObject<AssetBundle>();
    ReportCapture capture;
    GetPlayerLoop().UnloadAssetBundle(*orphan, true);
    EXPECT_EQ(capture.Count("Resource file has already been unloaded."), 1);
    DestroyObjectAndFree(orphan);
}

} // namespace
