// Opening bundles made in the test: a stored container file, the same data
// from memory (at once and through a request run by the preload manager),
// and the failures of each way.

#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/streaming/AssetBundleCreateRequest.h"
#include "Runtime/objects/streaming/AssetBundleLoading.h"
#include "Runtime/objects/streaming/FileStream.h"
#include "Runtime/objects/streaming/PreloadManager.h"
#include "Runtime/objects/streaming/VeltoWebStream.h"
#include "Runtime/objects/streaming/tests/BundleTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Builds small containers, opens them from a file, from memory, through a create request or from a
// fed stream, and checks the bundle or the reported failure. MainContainer supplies the bytes,
// Complete runs the preload manager for requests, and ExpectStandardBundle checks what an opened
// bundle offers. The tests watch the loaded file names through m_Manager. A name such as CAB-main
// cannot be open twice, so a test that opens the same files again must unload the earlier bundle
// first. Each ReportCapture is created just before the step it watches, so that its counts belong
// to that step.
class AssetBundleLoadingTest : public BundleTest
{
protected:
    /// The standard bundle file "CAB-main" in a container of that kind.
    std::vector<UInt8> MainContainer(bool raw, const BundleFileLayout& layout = BundleFileLayout())
    {
        // Writing the container and reading it back gives the memory tests the same bytes that a
        // file on disk would hold.
        const std::string path = WriteContainer(raw ? "main.raw" : "main.web", raw,
                                                {{"CAB-main", MakeBundleFile("CAB-main", layout)}});
        return ReadContainer(path);
    }

    /// Runs the preload manager until the request is done (10 s at most).
    static void Complete(AsyncOperation& operation)
    {
        // The round limit ends the loop for a request that never finishes, so that the assertion
        // below can report it.
        for (int frame = 0; frame < 1000 && !operation.IsDone(); ++frame)
            GetPreloadManager().UpdatePreloading(false);
        // Runs even when the loop stopped early, so the caller goes on only after the queue has
        // been drained.
        GetPreloadManager().DrainQueue();
        // A fatal assertion leaves only this helper, not the test that called it, so callers still
        // check the bundle themselves.
        ASSERT_TRUE(operation.IsDone());
    }

    /// What every opened standard bundle must offer.
    void ExpectStandardBundle(AssetBundle& bundle)
    {
        // The spellings "HERO" here and "Hero" below must both find the asset, since lookups
        // ignore case.
        EXPECT_TRUE(bundle.Contains("HERO"));
        PersistentTestAsset* hero = static_cast<PersistentTestAsset*>(bundle.LoadNamed("Hero", ClassID_PersistentTestAsset));
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(hero->m_Value, kHeroValue);
        // Its preload list came along.
        PersistentTestAsset* part = static_cast<PersistentTestAsset*>(Object::FindObjectByInstanceID(hero->m_Ref.GetInstanceID()));
        // The part was not asked for by name. It is found through the ID in hero's m_Ref, so
        // loading hero must have brought it in.
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->m_Value, kHeroPartValue);

        // The name belongs to a game object, but the class asked for is a component, so the lookup
        // must answer with the object's Transform.
        Object* component = bundle.LoadNamed("prop", ClassID(Transform));
        ASSERT_NE(component, nullptr);
        EXPECT_EQ(component->GetClassID(), ClassID(Transform));
        EXPECT_STREQ(static_cast<Transform*>(component)->GetGameObject().GetName(), "Prop");
        // Comparing pointers shows that the main asset is the object already loaded by name, not a
        // second copy.
        EXPECT_EQ(bundle.GetMainAsset(), hero);

        std::vector<Object*> assets;
        bundle.LoadAllOfType(ClassID_PersistentTestAsset, assets);
        // The exact comparison also fixes the order, hero before part, and fails on duplicates or
        // on objects of another class.
        EXPECT_EQ(assets, (std::vector<Object*>{hero, part}));
    }
};

/// A signature text that is none of the two, then filler.
std::vector<UInt8> Garbage()
{
    // The zero at index 8 ends a text of eight 'x' characters, which leaves 55 bytes of filler
    // behind it.
    std::vector<UInt8> bytes(64, 'x');
    bytes[8] = 0;
    return bytes;
}

// Compares the whole text and the mode, while the capture's Count is used in these tests with a
// fragment of a message. Warnings must be asked for explicitly, because the mode defaults to
// error.
bool Reported(const ReportCapture& capture, const std::string& message, int mode = kLogModeError)
{
    for (const ReportCapture::Entry& entry : capture.Entries())
    {
        if (entry.message == message && entry.mode == mode)
            return true;
    }
    return false;
}

TEST_F(AssetBundleLoadingTest, AStoredContainerFileOpensInPlace)
{
    // The second file holds no bundle. It is there to show that opening the container registers
    // all of its files, not just the one with the bundle object.
    const std::string path =
        WriteContainer("main.raw", true, {{"CAB-main", MakeBundleFile("CAB-main")}, {"CAB-extra", MakePlainFile("CAB-extra", 5)}});
    ReportCapture capture;
    AssetBundle* bundle = CreateAssetBundleFromFile(path);
    ASSERT_NE(bundle, nullptr) << capture.Dump();
    EXPECT_EQ(capture.Total(), 0u) << capture.Dump();
    ExpectStandardBundle(*bundle);

    ASSERT_NE(bundle->GetFileDirectory(), nullptr);
    ASSERT_EQ(bundle->GetFileDirectory()->size(), 2u);
    EXPECT_EQ(bundle->GetFileDirectory()->at(1).name, "CAB-extra");
    EXPECT_TRUE(m_Manager->IsStreamLoaded("CAB-main"));
    EXPECT_TRUE(m_Manager->IsStreamLoaded("CAB-extra"));
    // A bundle opened from a file has no web stream, unlike one opened from memory.
    EXPECT_EQ(bundle->GetWebStream(), nullptr);
}

TEST_F(AssetBundleLoadingTest, TheSameDataOpensFromMemoryWhetherStoredOrCoded)
{
    // Both rounds use the name CAB-main, so the second can succeed only if the first has given it
    // up.
    for (bool raw : {true, false})
    {
        SCOPED_TRACE(raw ? "stored" : "coded");
        const std::vector<UInt8> bytes = MainContainer(raw);
        ReportCapture capture;
        AssetBundle* bundle = AssetBundle::CreateFromMemoryImmediate(bytes.data(), bytes.size(), true);
        ASSERT_NE(bundle, nullptr) << capture.Dump();
        EXPECT_EQ(capture.Total(), 0u) << capture.Dump();
        ExpectStandardBundle(*bundle);
        ASSERT_NE(bundle->GetWebStream(), nullptr);
        // The link goes both ways: the bundle has its stream, and the stream knows the bundle by
        // instance ID.
        EXPECT_EQ(bundle->GetWebStream()->GetAssetBundleInstanceID(), bundle->GetInstanceID());
        // The bundle holds the only reference left.
        EXPECT_EQ(bundle->GetWebStream()->GetReferenceCount(), 1);
        // Without this unload the coded round would be refused, because another bundle with the
        // same files would still be loaded.
        GetPlayerLoop().UnloadAssetBundle(*bundle, true);
        EXPECT_FALSE(m_Manager->IsStreamLoaded("CAB-main"));
    }
}

TEST_F(AssetBundleLoadingTest, ACreateRequestBuildsTheBundleOnThePreloadThread)
{
    std::vector<UInt8> bytes = MainContainer(false);
    ReportCapture capture;
    AssetBundleCreateRequest* request = new AssetBundleCreateRequest(bytes.data(), bytes.size());
    // The request copied the bytes.
    std::fill(bytes.begin(), bytes.end(), 0);
    // Clearing alone could leave the old contents in the vector's storage, so they are overwritten
    // first. A request that had kept only the pointer would then find zeros and fail.
    bytes.clear();
    // Creating the request does not build the bundle. It appears only after the preload manager
    // has run.
    EXPECT_EQ(request->GetAssetBundle(), nullptr);
    Complete(*request);

    AssetBundle* bundle = request->GetAssetBundle();
    ASSERT_NE(bundle, nullptr) << capture.Dump();
    EXPECT_EQ(request->GetAssetBundleInstanceID(), bundle->GetInstanceID());
    EXPECT_FLOAT_EQ(request->GetProgress(), 1.0f);
    EXPECT_EQ(capture.Total(), 0u) << capture.Dump();
    request->Release();
    // The bundle keeps its stream after the request is gone.
    ExpectStandardBundle(*bundle);
}

TEST_F(AssetBundleLoadingTest, ACompletedStreamGivesTheSameBundleEachTime)
{
    const std::vector<UInt8> bytes = MainContainer(true);
    VeltoWebStream* stream = new VeltoWebStream(nullptr, 0, 0);
    // This reference is the test's own. It keeps the stream alive until the Release at the end,
    // whatever the bundle does with it.
    stream->Retain();
    // The whole container goes in as one piece, so this same call must also mark the end of the
    // data.
    stream->FeedData(bytes.data(), bytes.size(), VeltoWebStream::kFeedLastBytes);
    // The stream has to be complete before a bundle is asked of it below.
    stream->WaitForCompletion();

    ReportCapture capture;
    AssetBundle* first = LoadAssetBundleFromStream(stream, "named", false);
    ASSERT_NE(first, nullptr) << capture.Dump();
    EXPECT_EQ(LoadAssetBundleFromStream(stream, "named", false), first);
    // One reference is the test's and one is the bundle's. The second load returned the existing
    // bundle and added none.
    EXPECT_EQ(stream->GetReferenceCount(), 2);
    EXPECT_EQ(capture.Total(), 0u) << capture.Dump();
    stream->Release();
}

TEST_F(AssetBundleLoadingTest, OnlyKnownFileNamePrefixesMakeABundle)
{
    struct Case
    {
        std::vector<std::string> names;
        bool validFromMemory;
        bool validFromFile;
    };
    // In these cases a file on disk is accepted only when its first name has a known prefix. From
    // memory, a second file named BuildPlayer- also makes level-four valid, while a second file
    // named CAB- does not help level-five.
    const Case cases[] = {
        {{"CAB-one"}, true, true},
        {{"CustomAssetBundle-two"}, true, true},
        {{"BuildPlayer-three"}, true, true},
        {{"level-four", "BuildPlayer-four"}, true, false},
        {{"level-five", "CAB-five"}, false, false},
        {{"level-six"}, false, false},
    };
    int index = 0;
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.names.front());
        // The bundle data goes into the first file in each case, so the names alone decide the
        // result. A second file is plain filler.
        std::vector<ContainerFile> files = {{test.names[0], MakeBundleFile(test.names[0])}};
        if (test.names.size() > 1)
            files.push_back({test.names[1], MakePlainFile(test.names[1], 7)});
        // The counter gives each case a container of its own, from prefix1 to prefix6.
        const std::string path = WriteContainer("prefix" + std::to_string(++index), true, files);
        const std::vector<UInt8> bytes = ReadContainer(path);

        for (bool fromFile : {false, true})
        {
            ReportCapture capture;
            AssetBundle* bundle = fromFile ? CreateAssetBundleFromFile(path)
                                           : AssetBundle::CreateFromMemoryImmediate(bytes.data(), bytes.size(), true);
            const bool valid = fromFile ? test.validFromFile : test.validFromMemory;
            EXPECT_EQ(bundle != nullptr, valid) << capture.Dump();
            // Checked in both directions: a refusal must give this message, and an accepted bundle
            // must not.
            EXPECT_EQ(Reported(capture, "The velto3d file is not a valid asset bundle."), !valid);
            if (!valid)
            {
                EXPECT_FALSE(m_Manager->IsStreamLoaded(test.names[0]));
            }
            // The next pass opens the same names from the file, so an accepted bundle has to go
            // first.
            if (bundle != nullptr)
                GetPlayerLoop().UnloadAssetBundle(*bundle, true);
        }
    }
}

TEST_F(AssetBundleLoadingTest, TheSameFilesCannotBeOpenedTwice)
{
    const std::string path = WriteContainer("main.raw", true, {{"CAB-main", MakeBundleFile("CAB-main")}});
    const std::vector<UInt8> bytes = ReadContainer(path);

    for (bool fromFile : {false, true})
    {
        SCOPED_TRACE(fromFile ? "file" : "memory");
        // The first bundle comes from the file in both rounds. Only the way the second one is
        // opened changes.
        AssetBundle* first = CreateAssetBundleFromFile(path);
        ASSERT_NE(first, nullptr);
        // Created after the first bundle is open, so the total of 1 below counts the second
        // attempt alone.
        ReportCapture capture;
        AssetBundle* second = fromFile ? CreateAssetBundleFromFile(path)
                                       : AssetBundle::CreateFromMemoryImmediate(bytes.data(), bytes.size(), true);
        EXPECT_EQ(second, nullptr);
        // Data in memory has no path, so its messages name the bundle "<unknown>".
        const std::string name = fromFile ? path : "<unknown>";
        // Streams and files word it alike, but only the files' text ends with a full stop.
        const std::string text = "The asset bundle '" + name +
                                 "' can't be loaded because another asset bundle with the same files are already loaded" +
                                 (fromFile ? "." : "");
        EXPECT_TRUE(Reported(capture, text)) << capture.Dump();
        EXPECT_EQ(capture.Total(), 1u) << capture.Dump();

        // The first bundle's files were left alone.
        ExpectStandardBundle(*first);
        GetPlayerLoop().UnloadAssetBundle(*first, true);
    }
}

TEST_F(AssetBundleLoadingTest, FilesWithoutABundleObjectAreNewerDataUnlessUnchecked)
{
    BundleFileLayout none;
    // Path ID 0 makes a serialized file that has objects but no bundle object among them.
    none.bundlePathID = 0;
    const std::string path = WriteContainer("none.raw", true, {{"CAB-none", MakeBundleFile("CAB-none", none)}});
    const std::vector<UInt8> bytes = ReadContainer(path);
    const std::string newer = "could not be loaded because it is not compatible with this newer version of the Velto "
                              "runtime. Rebuild the AssetBundle to fix this error.";

    for (bool fromFile : {false, true})
    {
        ReportCapture capture;
        AssetBundle* bundle = fromFile ? CreateAssetBundleFromFile(path)
                                       : AssetBundle::CreateFromMemoryImmediate(bytes.data(), bytes.size(), true);
        EXPECT_EQ(bundle, nullptr);
        const std::string name = fromFile ? path : "<unknown>";
        EXPECT_TRUE(Reported(capture, "The asset bundle '" + name + "' " + newer)) << capture.Dump();
        // Refused bundles take their files and objects with them.
        EXPECT_FALSE(m_Manager->IsStreamLoaded("CAB-none"));
        // A bundle object made while opening must not survive the refusal either.
        EXPECT_EQ(CountLoadedOfClass(ClassID(AssetBundle)), 0);
    }

    ReportCapture capture;
    // With checks off the same bytes are accepted, and a bundle object is made for them.
    AssetBundle* accepted = AssetBundle::CreateFromMemoryImmediate(bytes.data(), bytes.size(), false);
    ASSERT_NE(accepted, nullptr) << capture.Dump();
    EXPECT_TRUE(accepted->m_Container.empty());
    // A bundle made for such files has mark 0, where a newly produced one starts at 1. Mark 0 is
    // what the compatibility check refuses as not fit for the newer runtime.
    EXPECT_EQ(accepted->m_RuntimeCompatibility, 0u);
    EXPECT_LT(accepted->GetInstanceID(), 0);
    EXPECT_EQ(capture.Total(), 0u) << capture.Dump();
}

TEST_F(AssetBundleLoadingTest, AScriptOfAnotherHashRefusesTheBundleUnlessChecksAreOff)
{
    BundleFileLayout layout;
    // The bridge below knows Player with hash 0x9999, so the stored 0x1234 does not match. It does
    // not know Gone, which must add no warning.
    layout.scripts = {AssetBundleScriptInfo{"Player", "Game", "Assembly-CSharp", 0x1234}, AssetBundleScriptInfo{"Gone", "", "Assembly-CSharp", 1}};
    const std::vector<UInt8> bytes = MainContainer(false, layout);
    TestScriptingBridge scripts;
    scripts.m_Scripts[{"Player", "Game", "Assembly-CSharp"}] = 0x9999;

    {
        ReportCapture capture;
        EXPECT_EQ(AssetBundle::CreateFromMemoryImmediate(bytes.data(), bytes.size(), true), nullptr);
        // Hashes are printed as eight hexadecimal digits, so 0x9999 appears as 00009999. The
        // mismatch itself is a warning, and the refusal of the bundle is a separate report.
        EXPECT_TRUE(Reported(capture,
                             "AssetBundle loading failed because the Game.Player script serialization hash does not "
                             "match. Supported: 00009999, loading: 00001234\n",
                             kLogModeWarning))
            << capture.Dump();
        EXPECT_EQ(capture.Count("references scripts that are not compatible"), 1);
        EXPECT_EQ(CountLoadedOfClass(ClassID_PersistentTestAsset), 0);
        EXPECT_FALSE(m_Manager->IsStreamLoaded("CAB-main"));
    }
    {
        ReportCapture capture;
        AssetBundleCreateRequest* checked = new AssetBundleCreateRequest(bytes.data(), bytes.size());
        Complete(*checked);
        EXPECT_EQ(checked->GetAssetBundle(), nullptr);
        // The request path must run the same check and warn once, for Player only.
        EXPECT_EQ(capture.Count("script serialization hash does not match"), 1);
        checked->Release();
    }
    {
        ReportCapture capture;
        AssetBundleCreateRequest* unchecked = new AssetBundleCreateRequest(bytes.data(), bytes.size());
        // Has to come before the request is run, since the checks take place during loading.
        unchecked->DisableCompatibilityChecks();
        Complete(*unchecked);
        ASSERT_NE(unchecked->GetAssetBundle(), nullptr) << capture.Dump();
        EXPECT_EQ(capture.Total(), 0u) << capture.Dump();
        unchecked->Release();
    }
    // The preload thread attached through this test's bridge; it must detach before the bridge goes.
    StopPreloadManager();
}

TEST_F(AssetBundleLoadingTest, BytesThatAreNoContainerFailAtOnce)
{
    struct Case
    {
        const char* what;
        std::vector<UInt8> bytes;
        const char* error;
    };
    const std::vector<UInt8> container = MainContainer(true);
    // Garbage fails on its signature. The first 30 bytes of a real container begin correctly but
    // stop too early, so they are reported as incomplete instead.
    const std::vector<Case> cases = {
        {"garbage", Garbage(), "Error parsing asset bundle"},
        {"cut header", std::vector<UInt8>(container.begin(), container.begin() + 30), "Asset bundle is incomplete"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        {
            // The inner block ends this capture before the request's own begins, so each way has
            // to report the error itself.
            ReportCapture capture;
            EXPECT_EQ(AssetBundle::CreateFromMemoryImmediate(test.bytes.data(), test.bytes.size(), true), nullptr);
            EXPECT_TRUE(Reported(capture, test.error)) << capture.Dump();
        }
        ReportCapture capture;
        AssetBundleCreateRequest* request = new AssetBundleCreateRequest(test.bytes.data(), test.bytes.size());
        // The constructor already found the failure, so the request is done without a run of the
        // preload manager.
        EXPECT_TRUE(request->IsDone());
        EXPECT_FLOAT_EQ(request->GetProgress(), 1.0f);
        EXPECT_EQ(request->GetAssetBundle(), nullptr);
        EXPECT_EQ(GetPreloadManager().GetQueuedCount(), 0u);
        // The request was never queued, so the test holds the only reference and the Release below
        // is the last.
        EXPECT_EQ(request->GetReferenceCount(), 1);
        EXPECT_TRUE(Reported(capture, test.error)) << capture.Dump();
        request->Release();
    }
    // A null pointer with a size and a valid pointer with no bytes must both give no bundle.
    EXPECT_EQ(AssetBundle::CreateFromMemoryImmediate(nullptr, 10, true), nullptr);
    EXPECT_EQ(AssetBundle::CreateFromMemoryImmediate(container.data(), 0, true), nullptr);
}

TEST_F(AssetBundleLoadingTest, ADamagedCodedContainerReportsTheStreamsError)
{
    std::vector<UInt8> bytes = MainContainer(false);
    // Cut off most of the coded data: the decoded size falls short.
    bytes.resize(bytes.size() - bytes.size() / 3);
    ReportCapture capture;
    EXPECT_EQ(AssetBundle::CreateFromMemoryImmediate(bytes.data(), bytes.size(), true), nullptr);
    // Either message will do, since which one is reported depends on how decoding meets the
    // missing end.
    EXPECT_GE(capture.Count("Invalid Velto Web File") + capture.Count("Bad file length."), 1) << capture.Dump();
    EXPECT_FALSE(m_Manager->IsStreamLoaded("CAB-main"));
}

} // namespace
