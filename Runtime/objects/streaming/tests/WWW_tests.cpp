// Downloads: the request headers of WWW::Create, the web-stream coupling fed
// by a download double, coroutine waits, the time estimate, and real
// downloads (plain and cached) from the loopback server.

#include "Runtime/objects/streaming/WWW.h"

#include "Classes/Velto/iPhoneWWW.h"
#include "Classes/Velto/tests/WWWTestSupport.h"
#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/DelayedCallManager.h"
#include "Runtime/objects/model/EditorExtension.h"
#include "Runtime/objects/model/GameClockInterface.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/streaming/AssetBundleLoading.h"
#include "Runtime/objects/streaming/CachePaths.h"
#include "Runtime/objects/streaming/CachingManager.h"
#include "Runtime/objects/streaming/DownloadTimeEstimate.h"
#include "Runtime/objects/streaming/FileStream.h"
#include "Runtime/objects/streaming/VeltoWebStream.h"
#include "Runtime/objects/streaming/WWWCached.h"
#include "Runtime/objects/streaming/WWWUrl.h"
#include "Runtime/objects/streaming/tests/BundleTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <set>

namespace
{
// A download whose bytes the test hands over, as the platform's would arrive.
class FakeDownload : public WWW
{
public:
    explicit FakeDownload(UInt32 expectedCRC = 0) : WWW(false, 0, expectedCRC) {}

    void Arrive(const std::vector<UInt8>& bytes, size_t from, size_t to, bool last)
    {
        m_Bytes.insert(m_Bytes.end(), bytes.begin() + from, bytes.begin() + to);
        m_Done = last;
        FeedWebStream(last);
    }

    const UInt8* GetData() override { return m_Bytes.empty() ? nullptr : m_Bytes.data(); }
    const UInt8* GetPartialData() override
    {
        EXPECT_EQ(m_OpenReads, 1) << "partial data read outside its bracket";
        return GetData();
    }
    size_t GetSize() override { return m_Bytes.size(); }
    size_t GetPartialSize() override { return m_Bytes.size(); }
    double GetEstimatedTimeRemaining() override { return 0.0; }
    void BeginPartialRead() override { ++m_OpenReads; }
    void EndPartialRead() override { --m_OpenReads; }
    void Cancel() override {}
    float GetProgress() override { return m_Done ? 1.0F : 0.0F; }
    float GetUploadProgress() override { return 1.0F; }
    std::string GetUrl() override { return "http://127.0.0.1/fake.velto3d"; }
    bool IsReadyForData() override { return m_Done; }
    void WaitUntilDone() override
    {
        if (GetWebStream() != nullptr)
            GetWebStream()->WaitForCompletion();
    }
    int GetKind() override { return kPlatformDownload; }
    bool IsDownloadDone() override { return m_Done; }

    std::vector<UInt8> m_Bytes;
    bool m_Done = false;
    int m_OpenReads = 0;
};

WWW::RequestHeaders g_LastHeaders;
std::string g_LastURL;

WWW* RecordRequest(const char* url, const UInt8*, int, const WWW::RequestHeaders& headers, bool, int, UInt32)
{
    g_LastURL = url;
    g_LastHeaders = headers;
    return new FakeDownload();
}

// The creator's reference, released at the end of the scope.
struct Held
{
    explicit Held(WWW* www) : www(www) {}
    ~Held()
    {
        if (www)
            www->Release();
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    WWW* operator->() const { return www; }
    WWW* www;
};

std::string ErrorOf(WWW* www)
{
    const char* error = www->GetError();
    return error ? error : "";
}

class WWWBundleTest : public BundleTest
{
protected:
    void SetUp() override
    {
        BundleTest::SetUp();
        RegisterPlatformWWW();
    }

    // A container of a bundle file "CAB-<name>" and a plain file "CAB-<name>-extra".
    // The bundle object sits at path ID 1, where a load from the cache looks
    // for it in a bundle without a level.
    std::vector<UInt8> BundleContainer(const std::string& name, bool raw)
    {
        const std::string first = "CAB-" + name;
        BundleFileLayout layout;
        layout.bundlePathID = 1;
        const std::string path = WriteContainer(
            name + (raw ? ".raw" : ".web"), raw,
            {{first, MakeBundleFile(first, layout)}, {first + "-extra", MakePlainFile(first + "-extra", 7)}});
        return ReadContainer(path);
    }

    static int HeroValue(AssetBundle& bundle)
    {
        Object* hero = bundle.LoadNamed("Hero", ClassID_PersistentTestAsset);
        return hero ? static_cast<PersistentTestAsset*>(hero)->m_Value : -1;
    }
};

class WWWDownloadTest : public WWWBundleTest
{
protected:
    void SetUp() override
    {
        WWWBundleTest::SetUp();
        ASSERT_TRUE(m_Server.Start());
    }
    void TearDown() override
    {
        m_Server.Stop();
        WWWBundleTest::TearDown();
    }

    LoopbackServer m_Server;
};

// A clock the test moves on frame by frame.
class FrameClock : public GameClockInterface
{
public:
    FrameClock() { SetGameClock(this); }
    ~FrameClock() override { SetGameClock(nullptr); }
    double GetCurTime() const override { return m_Frame * 0.02; }
    int GetFrameCount() const override { return m_Frame; }
    int m_Frame = 0;
};

TEST(WWWCreate, SendsTheEngineVersionOnlyToHTTPURLs)
{
    struct Case
    {
        const char* url;
        bool versioned;
    };
    const Case cases[] = {{"http://127.0.0.1/a", true}, {"https://127.0.0.1/a", true}, {"http", true},
                          {"ftp://127.0.0.1/a", false}, {"file:///tmp/a", false},  {"htt", false},
                          {"HTTP://127.0.0.1/a", false}};
    WWW::SetPlatformFactory(&RecordRequest);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.url);
        Held www(WWW::Create(c.url, nullptr, 0, {{"X-Velto-Version", "caller"}, {"Accept", "*/*"}}));
        ASSERT_NE(www.www, nullptr);
        EXPECT_EQ(g_LastURL, c.url);
        EXPECT_EQ(g_LastHeaders.at("Accept"), "*/*");
        EXPECT_EQ(g_LastHeaders.at("X-Velto-Version"), c.versioned ? "1.0.0f1" : "caller");
    }
    WWW::SetPlatformFactory(nullptr);
    {
        ReportCapture capture;
        EXPECT_EQ(WWW::Create("http://127.0.0.1/a", nullptr, 0, {}), nullptr);
        EXPECT_EQ(capture.Count("no platform download is installed"), 1);
    }
    RegisterPlatformWWW();
}

TEST(WWWUrl, CredentialsAreCutFromTheAuthorityOnly)
{
    const std::pair<const char*, const char*> cases[] = {
        {"http://user:pw@host/a/b?x=1", "http://host/a/b?x=1"},
        {"https://user@host:8443", "https://host:8443"},
        {"http://a@b:c@host/p", "http://host/p"},
        {"http://host/path@with/at", "http://host/path@with/at"},
        {"http://host/?mail=a@b", "http://host/?mail=a@b"},
        {"relative/a@b", "relative/a@b"},
        {"file:///tmp/a@b", "file:///tmp/a@b"},
    };
    for (const auto& [url, expected] : cases)
        EXPECT_EQ(RemoveURLCredentials(url), expected) << url;
}

TEST(DownloadTimeEstimate, DividesWhatIsMissingByTheRateSoFar)
{
    const double now = GetTimeSinceStartup();
    struct Case
    {
        int done;
        int total;
        double startedAgo;
        double expected;
    };
    const Case cases[] = {
        {100, 300, 2.0, 4.0},   // 200 bytes at 50 per second
        {100, 300, 0.0, 0.2},   // elapsed counts as 0.1 s
        {300, 300, 2.0, 0.0},   // nothing missing
        {400, 300, 2.0, 0.0},   // more than announced
        {0, 0, 2.0, 0.0},       // unknown length: no NaN
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EstimateDownloadTimeRemaining(c.done, c.total, now - c.startedAgo), c.expected, 0.05)
            << c.done << "/" << c.total;
    EXPECT_EQ(EstimateDownloadTimeRemaining(0, 300, now - 1.0), std::numeric_limits<double>::infinity());
}

TEST_F(WWWBundleTest, AContainerIsRecognisedOnlyOnceItsHeaderIsComplete)
{
    const std::vector<UInt8> container = BundleContainer("fed", true);
    FakeDownload* download = new FakeDownload();
    Held held(download);
    download->Arrive(container, 0, 28, false);  // "VeltoRaw" and 20 more bytes
    EXPECT_EQ(download->GetWebStream(), nullptr);
    download->Arrive(container, 28, container.size() / 2, false);
    ASSERT_NE(download->GetWebStream(), nullptr);
    EXPECT_FALSE(download->IsDone());
    download->Arrive(container, container.size() / 2, container.size(), true);

    ReportCapture capture;
    AssetBundle* bundle = GetAssetBundleFromWWW(download);
    ASSERT_NE(bundle, nullptr) << capture.Dump();
    EXPECT_TRUE(download->IsDone());
    EXPECT_EQ(download->GetWebStream()->GetProcessedBytes() + download->GetWebStream()->GetHeader().m_HeaderSize,
              container.size());
    EXPECT_EQ(HeroValue(*bundle), kHeroValue);
    EXPECT_EQ(download->m_OpenReads, 0);
}

TEST_F(WWWBundleTest, BytesThatAreNoContainerStayAPlainDownload)
{
    const std::vector<UInt8> bytes(5000, 'x');
    FakeDownload* download = new FakeDownload();
    Held held(download);
    download->Arrive(bytes, 0, 10, false);
    download->Arrive(bytes, 10, bytes.size(), true);
    EXPECT_EQ(download->GetWebStream(), nullptr);
    EXPECT_TRUE(download->IsDone());
    ReportCapture capture;
    EXPECT_EQ(GetAssetBundleFromWWW(download), nullptr);
    EXPECT_EQ(download->GetError(), nullptr);
}

TEST_F(WWWBundleTest, ACoroutineResumesInTheFirstFrameAfterTheDownload)
{
    FrameClock clock;
    DelayedCallManager* manager = ProduceObject<DelayedCallManager>();
    SetManagerInSlot(kDelayedCallManagerSlot, manager);
    EditorExtension* behaviour = ProduceObject<EditorExtension>();
    EditorExtension* otherBehaviour = ProduceObject<EditorExtension>();

    struct Log
    {
        std::vector<std::string> events;
        int frame = -1;
    };
    Log log;
    static Log* s_Log;
    static FrameClock* s_Clock;
    s_Log = &log;
    s_Clock = &clock;
    auto resume = [](Object*, void* data) {
        s_Log->events.push_back(std::string("resume ") + static_cast<const char*>(data));
        s_Log->frame = s_Clock->m_Frame;
    };
    auto cleanup = [](void* data) { s_Log->events.push_back(std::string("cleanup ") + static_cast<const char*>(data)); };

    FakeDownload* download = new FakeDownload();
    Held held(download);
    WWW::WaitInCoroutine(download, resume, behaviour, const_cast<char*>("a"), cleanup);
    WWW::WaitInCoroutine(download, resume, otherBehaviour, const_cast<char*>("b"), cleanup);
    EXPECT_EQ(download->GetReferenceCount(), 3);
    DestroyObjectAndFree(otherBehaviour);

    const std::vector<UInt8> bytes(10, 'x');
    for (clock.m_Frame = 1; clock.m_Frame <= 5; ++clock.m_Frame)
    {
        if (clock.m_Frame == 3)
            download->Arrive(bytes, 0, bytes.size(), true);
        manager->Update(kDelayedCallUpdate);
    }
    EXPECT_EQ(log.events, (std::vector<std::string>{"cleanup b", "resume a", "cleanup a"}));
    EXPECT_EQ(log.frame, 3);
    EXPECT_EQ(download->GetReferenceCount(), 1);
    EXPECT_EQ(manager->GetScheduledCallCount(), 0u);

    SetManagerInSlot(kDelayedCallManagerSlot, nullptr);
    DestroyObjectAndFree(manager);
    DestroyObjectAndFree(behaviour);
}

TEST_F(WWWDownloadTest, ContainersDownloadIntoBundlesWithProgressEachFrame)
{
    for (bool raw : {false, true})
    {
        SCOPED_TRACE(raw ? "VeltoRaw" : "VeltoWeb");
        const std::string name = raw ? "raw" : "web";
        const std::vector<UInt8> container = BundleContainer(name, raw);
        m_Server.AddFile(name + ".velto3d", container);
        const std::string chunk = std::to_string(container.size() / 12 + 1);
        Held www(WWW::Create(m_Server.Url("/slow/" + name + ".velto3d?chunk=" + chunk + "&delay=0.03").c_str(),
                             nullptr, 0, {}));
        ASSERT_NE(www.www, nullptr);

        std::set<float> progress;
        float last = 0.0F;
        ASSERT_TRUE(RunFramesUntil([&] {
            const float now = www->GetProgress();
            EXPECT_GE(now, last);
            last = now;
            progress.insert(now);
            return www->IsDone();
        }));
        EXPECT_GE(progress.size(), 4u) << "progress moved in steps while the bytes arrived";
        EXPECT_EQ(www->GetProgress(), 1.0F);
        ASSERT_NE(www->GetWebStream(), nullptr);

        ReportCapture capture;
        AssetBundle* bundle = GetAssetBundleFromWWW(www.www);
        ASSERT_NE(bundle, nullptr) << capture.Dump();
        std::vector<std::string> files;
        for (const FileStreamEntry& entry : www->GetWebStream()->GetReader()->GetEntries())
            files.push_back(entry.name);
        EXPECT_EQ(files, (std::vector<std::string>{"CAB-" + name, "CAB-" + name + "-extra"}));
        EXPECT_EQ(HeroValue(*bundle), kHeroValue);
        EXPECT_EQ(GetAssetBundleFromWWW(www.www), bundle) << "asked again, the same bundle";
        GetPlayerLoop().UnloadAssetBundle(*bundle, true);
    }
}

TEST_F(WWWDownloadTest, AWrongCRCFailsWithTheURL)
{
    m_Server.AddFile("crc.velto3d", BundleContainer("crc", false));
    const std::string url = m_Server.Url("/files/crc.velto3d");
    Held www(WWW::Create(url.c_str(), nullptr, 0, {}, false, 0, 0x1234u));
    ASSERT_TRUE(RunFramesUntil([&] { return www->IsDone(); }));
    const std::string error = ErrorOf(www.www);
    EXPECT_EQ(error.rfind("CRC Mismatch. Provided 1234, calculated ", 0), 0u) << error;
    const std::string suffix = " URL: " + url;
    ASSERT_GE(error.size(), suffix.size());
    EXPECT_EQ(error.substr(error.size() - suffix.size()), suffix);
    ReportCapture capture;
    EXPECT_EQ(GetAssetBundleFromWWW(www.www), nullptr);
}

TEST_F(WWWDownloadTest, ACachedDownloadIsServedFromTheCacheNextTime)
{
    m_Server.AddFile("cached.velto3d", BundleContainer("cached", false));
    const std::string url = m_Server.Url("/files/cached.velto3d");
    ASSERT_TRUE(RunFramesUntil([] { return GetCachingManager().IsReady(); }));
    {
        ReportCapture capture;
        Held www(new WWWCached(url.c_str(), 2, 0));
        ASSERT_TRUE(RunFramesUntil([&] { return www->IsDone(); })) << capture.Dump();
        EXPECT_EQ(www->GetError(), nullptr) << www->GetError();
        EXPECT_EQ(www->GetProgress(), 1.0F);
        EXPECT_EQ(capture.PrintedCount("starting www download: " + url), 1);
        EXPECT_EQ(capture.PrintedCount("loading from cache: " + url), 1);
        AssetBundle* bundle = GetAssetBundleFromWWW(www.www);
        ASSERT_NE(bundle, nullptr) << capture.Dump();
        EXPECT_EQ(HeroValue(*bundle), kHeroValue);
        GetPlayerLoop().UnloadAssetBundle(*bundle, true);
    }
    ASSERT_EQ(m_Server.Requests().size(), 1u);

    // The cache holds one folder per download, with its info file and its files.
    namespace fs = std::filesystem;
    const fs::path shared = fs::path(GetCacheRoot()) / "Shared" / GetCachedFolderName(url, 2);
    EXPECT_TRUE(fs::exists(shared / "__info"));
    EXPECT_TRUE(fs::exists(shared / "CAB-cached"));
    for (const auto& entry : fs::recursive_directory_iterator(GetCacheRoot()))
        EXPECT_NE(entry.path().filename(), "__lock") << entry.path();

    m_Server.Stop();
    ReportCapture capture;
    Held again(new WWWCached(url.c_str(), 2, 0));
    ASSERT_TRUE(RunFramesUntil([&] { return again->IsDone(); })) << capture.Dump();
    EXPECT_EQ(capture.PrintedCount("starting www download"), 0);
    EXPECT_EQ(again->GetProgress(), 1.0F);
    EXPECT_EQ(again->GetError(), nullptr);
    AssetBundle* bundle = GetAssetBundleFromWWW(again.www);
    ASSERT_NE(bundle, nullptr) << capture.Dump();
    EXPECT_EQ(HeroValue(*bundle), kHeroValue);
}

TEST_F(WWWDownloadTest, ACachedDownloadHandsOutItsBundleOnly)
{
    m_Server.AddFile("only.velto3d", BundleContainer("only", false));
    Held www(new WWWCached(m_Server.Url("/files/only.velto3d").c_str(), 1, 0));
    ReportCapture capture;
    EXPECT_EQ(www->GetData(), nullptr);
    EXPECT_EQ(www->GetSize(), 0u);
    EXPECT_EQ(capture.Count("WWWCached data can only be accessed using the assetBundle property!"), 2);
    ASSERT_TRUE(RunFramesUntil([&] { return www->IsDone(); }));
    AssetBundle* bundle = GetAssetBundleFromWWW(www.www);
    ASSERT_NE(bundle, nullptr) << capture.Dump();
}

TEST_F(WWWDownloadTest, AFailedCachedDownloadReportsItsError)
{
    ReportCapture capture;
    Held www(new WWWCached(m_Server.Url("/files/missing.velto3d").c_str(), 1, 0));
    ASSERT_TRUE(RunFramesUntil([&] { return www->IsDone(); }));
    EXPECT_EQ(ErrorOf(www.www), "404: not found");
    EXPECT_EQ(GetAssetBundleFromWWW(www.www), nullptr);
    EXPECT_EQ(capture.Count("You are trying to load data from a www stream which had the following error when "
                            "downloading.\n404: not found"),
              1);
}

TEST_F(WWWBundleTest, ACachedBundleIsLoadedWithoutTheNetwork)
{
    // Port 9 on the loopback: nothing listens, nothing may be asked.
    const std::string url = "http://127.0.0.1:9/bundles/stored.velto3d";
    BundleFileLayout layout;
    layout.bundlePathID = 1;
    MakeCachedBundle(url, 3, {{"CAB-stored", MakeBundleFile("CAB-stored", layout)}});

    ReportCapture capture;
    Held www(new WWWCached(url.c_str(), 3, 0));
    ASSERT_TRUE(RunFramesUntil([&] { return www->IsDone(); }));
    EXPECT_EQ(www->GetError(), nullptr) << www->GetError();
    EXPECT_EQ(www->GetProgress(), 1.0F);
    EXPECT_EQ(www->GetEstimatedTimeRemaining(), 0.0);
    EXPECT_EQ(capture.PrintedCount("starting www download"), 0);
    AssetBundle* bundle = GetAssetBundleFromWWW(www.www);
    ASSERT_NE(bundle, nullptr) << capture.Dump();
    EXPECT_EQ(HeroValue(*bundle), kHeroValue);
}

TEST_F(WWWBundleTest, CancellingACachedLoadUnloadsTheBundleNobodyGot)
{
    const std::string url = "http://127.0.0.1:9/bundles/cancelled.velto3d";
    BundleFileLayout layout;
    layout.bundlePathID = 1;
    MakeCachedBundle(url, 1, {{"CAB-cancelled", MakeBundleFile("CAB-cancelled", layout)}});

    Held www(new WWWCached(url.c_str(), 1, 0));
    www->Cancel();
    EXPECT_TRUE(www->IsDone());
    EXPECT_EQ(CountLoadedOfClass(ClassID(AssetBundle)), 0);
    EXPECT_FALSE(m_Manager->IsStreamLoaded("CAB-cancelled"));
}

TEST_F(WWWBundleTest, AnIncompatibleCachedBundleIsReportedAndUnloaded)
{
    const std::string url = "http://127.0.0.1:9/bundles/old.velto3d";
    TestPlayerLoop playerLoop;
    playerLoop.m_ClassHashes[ClassID_PersistentTestAsset] = 0x2222;
    BundleFileLayout layout;
    layout.bundlePathID = 1;
    layout.classes = {{ClassID_PersistentTestAsset, 0x1111}};
    MakeCachedBundle(url, 1, {{"CAB-old", MakeBundleFile("CAB-old", layout)}});

    ReportCapture capture;
    Held www(new WWWCached(url.c_str(), 1, 0));
    ASSERT_TRUE(RunFramesUntil([&] { return www->IsDone(); }));
    EXPECT_NE(ErrorOf(www.www).find("contains run-time classes of incompatible version"), std::string::npos)
        << ErrorOf(www.www);
    EXPECT_EQ(GetAssetBundleFromWWW(www.www), nullptr);
    EXPECT_EQ(CountLoadedOfClass(ClassID(AssetBundle)), 0);
    EXPECT_FALSE(m_Manager->IsStreamLoaded("CAB-old"));
}

} // namespace
