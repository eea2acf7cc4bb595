#pragma once
// Shared pieces of the asset-bundle tests: serialized bundle files made from
// live objects (an AssetBundle object with a container, a preload table and a
// main asset, plus the assets it lists), containers packed by the test
// encoder, doubles of the scripting bridge and the player loop for the
// compatibility data, and a fixture over a fresh persistent manager and a
// download cache in its own sandbox.

#include "Runtime/objects/model/PlayerLoopInterface.h"
#include "Runtime/objects/model/ScriptingBridgeInterface.h"
#include "Runtime/objects/serialize/tests/PersistentTestSupport.h"
#include "Runtime/objects/streaming/AssetBundle.h"
#include "Runtime/objects/streaming/tests/ContainerTestSupport.h"

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

/// What goes into a bundle's first serialized file. The assets sit at fixed
/// path IDs: "Hero" (a test asset) at 10 with "HeroPart" (its preload
/// dependency) at 11, and "Prop", a game object at 12 with its Transform at 13.
struct BundleFileLayout
{
    /// Path ID of the AssetBundle object; 0 for none.
    int bundlePathID = 2;
    /// A level's PreloadData at path ID 1, as the cache's first files have.
    bool preloadDataAtPathOne = false;
    std::vector<AssetBundleScriptInfo> scripts;
    std::vector<std::pair<int, UInt32>> classes;
};

constexpr int kHeroPathID = 10;
constexpr int kHeroPartPathID = 11;
constexpr int kPropPathID = 12;
constexpr int kPropTransformPathID = 13;
/// Test asset values, to tell loaded objects apart.
constexpr int kHeroValue = 111;
constexpr int kHeroPartValue = 112;

/// Scripts it knows: (class, namespace, assembly) -> hash. Installed while alive.
class TestScriptingBridge : public ScriptingBridgeInterface
{
public:
    TestScriptingBridge() { SetScriptingBridge(this); }
    ~TestScriptingBridge() override { SetScriptingBridge(nullptr); }

    bool FindScriptSerializationHash(const std::string& className, const std::string& nameSpace,
                                     const std::string& assemblyName, UInt32& hash, std::string& fullName) override;

    std::map<std::tuple<std::string, std::string, std::string>, UInt32> m_Scripts;
};

/// Class hashes of its table, and a record of the objects it destroyed.
/// Installed while alive; bundle unloading keeps the engine's default.
class TestPlayerLoop : public PlayerLoopInterface
{
public:
    TestPlayerLoop() { SetPlayerLoop(this); }
    ~TestPlayerLoop() override { SetPlayerLoop(nullptr); }

    UInt32 GetClassHash(int classID) override;
    void DestroyObjectImmediately(Object* object, bool flag) override;

    std::map<int, UInt32> m_ClassHashes;
    std::vector<int> m_Destroyed;
};

class BundleTest : public PersistentManagerTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// The bytes of the objects written as one serialized file; the objects
    /// are destroyed and the manager forgets the file, so the bytes can come
    /// back under that name from a bundle.
    std::vector<UInt8> SerializeObjects(const std::string& fileName,
                                        const std::vector<PersistentManager::WriteObject>& objects);
    /// A bundle's first file laid out as asked.
    std::vector<UInt8> MakeBundleFile(const std::string& fileName, const BundleFileLayout& layout = BundleFileLayout());
    /// A file with one test asset at path ID 1 and nothing else.
    std::vector<UInt8> MakePlainFile(const std::string& fileName, int value);

    /// Packs the files with make_container.py into the scratch file named
    /// containerName (raw or LZMA); its path.
    std::string WriteContainer(const std::string& containerName, bool raw, const std::vector<ContainerFile>& files);
    std::vector<UInt8> ReadContainer(const std::string& path) const;

    /// The cache folder of (url, version), holding the files and an info
    /// file listing them; its path.
    std::string MakeCachedBundle(const std::string& url, int version, const std::vector<ContainerFile>& files);

    /// Unloads (with every loaded object) each bundle still in memory.
    void UnloadAllBundles();
    /// Game objects, components and bundles in memory with a file identity or not.
    static int CountLoadedOfClass(int classID);

    std::string m_Sandbox;
};
