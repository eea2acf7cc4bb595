/*
 * Builds the inputs of the bundle tests and cleans up after them. Live objects are written through
 * the persistent manager into a serialized file, whose bytes are then packed into a container or
 * laid out as a cache folder. The fixture moves the sandbox root to a folder of its own for each
 * test and puts the old one back at the end. The scripting bridge and player loop doubles answer
 * from tables that a test fills.
 */
#include "Runtime/objects/streaming/tests/BundleTestSupport.h"

#include "Host/Foundation/HostFoundation.h"
#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/tests/SerializedFileTestWriter.h"
#include "Runtime/objects/streaming/CacheIndex.h"
#include "Runtime/objects/streaming/CachingManager.h"
#include "Runtime/objects/streaming/PreloadData.h"
#include "Runtime/objects/streaming/PreloadManager.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{
// Written in SetUp and read in TearDown, which must stay paired for the old root to come back.
std::string g_PreviousSandbox;

// Gathers the objects into a list first, so that the search is over before the first one is
// destroyed.
void DestroyAllOfClass(int classID)
{
    std::vector<Object*> objects;
    Object::FindObjectsOfClass(classID, &objects, false);
    for (Object* object : objects)
        DestroyObjectAndFree(object);
}
} // namespace

// All three parts must match exactly. On a miss both outputs keep the caller's values. Class
// "Player" in namespace "Game" gives the full name "Game.Player"; without a namespace it is just
// "Player".
bool TestScriptingBridge::FindScriptSerializationHash(const std::string& className, const std::string& nameSpace,
                                                      const std::string& assemblyName, UInt32& hash,
                                                      std::string& fullName)
{
    const auto found = m_Scripts.find(std::make_tuple(className, nameSpace, assemblyName));
    if (found == m_Scripts.end())
        return false;
    hash = found->second;
    fullName = nameSpace.empty() ? className : nameSpace + "." + className;
    return true;
}

// A class missing from the table answers 0, the same as one entered with hash 0.
UInt32 TestPlayerLoop::GetClassHash(int classID)
{
    const auto found = m_ClassHashes.find(classID);
    return found == m_ClassHashes.end() ? 0 : found->second;
}

void TestPlayerLoop::DestroyObjectImmediately(Object* object, bool flag)
{
    // The ID is taken before the base call, because the object may not be read once it has been
    // destroyed.
    if (object != nullptr)
        m_Destroyed.push_back(object->GetInstanceID());
    PlayerLoopInterface::DestroyObjectImmediately(object, flag);
}

void BundleTest::SetUp()
{
    PersistentManagerTest::SetUp();
    // The old root has to be read before the new one is set, or TearDown would restore the test's
    // own sandbox.
    g_PreviousSandbox = HostFoundation::GetSandboxRoot();
    m_Sandbox = PathOf("sandbox");
    HostFoundation::SetSandboxRoot(m_Sandbox);
    ResetPlatformServicesForTests();
}

void BundleTest::TearDown()
{
    {
        ReportCapture quiet;
        // Queued work is drained first, while the bundles it may refer to still exist. Bundles go
        // next, and then whatever game objects, components and preload data are left over.
        GetPreloadManager().DrainQueue();
        UnloadAllBundles();
        DestroyAllOfClass(ClassID(GameObject));
        DestroyAllOfClass(ClassID(Component));
        DestroyAllOfClass(ClassID(PreloadData));
    }
    // The cache state is dropped while the sandbox is still the test's own; the root is switched
    // back only afterwards.
    DestroyCachingManagerForTests();
    DestroyCacheIndexList();
    HostFoundation::SetSandboxRoot(g_PreviousSandbox);
    ResetPlatformServicesForTests();
    PersistentManagerTest::TearDown();
}

std::vector<UInt8> BundleTest::SerializeObjects(const std::string& fileName,
                                                const std::vector<PersistentManager::WriteObject>& objects)
{
    EXPECT_TRUE(WriteObjectsAsDataFile(*m_Manager, fileName, objects));
    const std::vector<UInt8> bytes = ReadBytes(fileName);
    std::error_code ignored;
    // Only the bytes are wanted, so the file goes once they are read. A failed removal is ignored
    // and does not fail the test.
    std::filesystem::remove(PathOf(fileName), ignored);
    return bytes;
}

std::vector<UInt8> BundleTest::MakeBundleFile(const std::string& fileName, const BundleFileLayout& layout)
{
    PersistentTestAsset* hero = MakeAsset(kHeroValue, "Hero");
    PersistentTestAsset* part = MakeAsset(kHeroPartValue, "HeroPart");
    // This reference makes HeroPart a dependency of Hero, which the preload table below mirrors.
    hero->m_Ref = part;
    GameObject* prop = ProduceObject<GameObject>();
    prop->SetName("Prop");
    Transform* transform = ProduceObject<Transform>();
    prop->AppendComponent(*transform);
    std::vector<PersistentManager::WriteObject> objects = {
        {hero, kHeroPathID}, {part, kHeroPartPathID}, {prop, kPropPathID}, {transform, kPropTransformPathID}};

    // With path ID 0 the file holds the four assets but no AssetBundle object.
    if (layout.bundlePathID != 0)
    {
        AssetBundle* bundle = ProduceObject<AssetBundle>();
        bundle->SetName("bundle");
        // Hero's list is [HeroPart, Hero], HeroPart's [HeroPart], Prop's [Prop, its Transform].
        bundle->m_PreloadTable = {PPtr<Object>(part), PPtr<Object>(hero), PPtr<Object>(prop),
                                  PPtr<Object>(transform)};
        // The first two numbers are a start index and a length in the preload table. {0, 2} covers
        // entries 0 and 1, {2, 2} covers entries 2 and 3, and heropart's {0, 1} shares entry 0
        // with hero. Reordering the table means changing these ranges too.
        bundle->m_Container.emplace("hero", AssetInfo{0, 2, PPtr<Object>(hero)});
        bundle->m_Container.emplace("heropart", AssetInfo{0, 1, PPtr<Object>(part)});
        bundle->m_Container.emplace("prop", AssetInfo{2, 2, PPtr<Object>(prop)});
        bundle->m_MainAsset = AssetInfo{0, 2, PPtr<Object>(hero)};
        bundle->m_ScriptCompatibility = layout.scripts;
        bundle->m_ClassCompatibility = layout.classes;
        objects.push_back({bundle, layout.bundlePathID});
    }
    if (layout.preloadDataAtPathOne)
    {
        PreloadData* preload = ProduceObject<PreloadData>();
        preload->m_Assets = {PPtr<Object>(hero)};
        // Path ID 1 is taken here, so a layout that asks for this must give the bundle another ID,
        // such as the default 2.
        objects.push_back({preload, 1});
    }
    return SerializeObjects(fileName, objects);
}

std::vector<UInt8> BundleTest::MakePlainFile(const std::string& fileName, int value)
{
    return SerializeObjects(fileName, {{MakeAsset(value, "plain"), 1}});
}

std::string BundleTest::WriteContainer(const std::string& containerName, bool raw,
                                       const std::vector<ContainerFile>& files)
{
    const std::string out = PathOf(containerName);
    ContainerOptions options;
    // A raw container is one written without compression.
    options.compressed = !raw;
    EncodedContainer container;
    std::string error;
    EXPECT_TRUE(EncodeContainer(out, files, options, container, error)) << error;
    // The path is returned even if encoding failed: the expectation records the failure but does
    // not stop the test.
    return out;
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<UInt8> BundleTest::ReadContainer(const std::string& path) const
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<UInt8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string BundleTest::MakeCachedBundle(const std::string& url, int version, const std::vector<ContainerFile>& files)
{
    // Passing true has the folder made; an empty result means that it could not be.
    const std::string folder =
        GetCachingManager().GetCurrentCache().GetPath(GetCachedFolderName(url, version), true);
    EXPECT_FALSE(folder.empty());
    std::vector<std::string> names;
    for (const ContainerFile& file : files)
    {
        EXPECT_TRUE(WriteBytesToFile(file.bytes.data(), file.bytes.size(), JoinPath(folder, file.name)));
        names.push_back(file.name);
    }
    // Written after the files, with their names in the order given, so the list matches what is in
    // the folder.
    EXPECT_GT(CachingManager::WriteInfoFileNow(folder, names), 0u);
    return folder;
}

void BundleTest::UnloadAllBundles()
{
    std::vector<int> bundles;
    // IDs are kept instead of pointers because unloading one bundle may destroy others. Each ID is
    // looked up again, and those that no longer resolve are skipped.
    Object::FindObjectIDsOfClass(ClassID(AssetBundle), &bundles, false);
    for (int instanceID : bundles)
    {
        if (AssetBundle* bundle = static_cast<AssetBundle*>(Object::FindObjectByInstanceID(instanceID)))
        {
            // A bundle backed by a stream, cached files or a directory has to be unloaded through
            // the player loop. One with none of these is a bare object and is simply destroyed.
            const bool hasFiles = bundle->GetWebStream() != nullptr || bundle->GetCachedFiles() != nullptr ||
                                  bundle->GetFileDirectory() != nullptr;
            if (hasFiles)
                GetPlayerLoop().UnloadAssetBundle(*bundle, true);
            else
                DestroyObjectAndFree(bundle);
        }
    }
}

int BundleTest::CountLoadedOfClass(int classID)
{
    // No list is passed, as only the returned count is needed.
    return Object::FindObjectIDsOfClass(classID, nullptr, false);
}
