/*
 * Exercises platform downloads through the WWW interface, mostly against a loopback server that
 * each fixture starts for its own test. The usual path is to put a file on the server, create a
 * Download, run frames until it is done, and compare the result with the file and with the
 * requests the server logged. The delegate and provider class names and the request pacing outlive
 * a test, so whoever changes them sets them back. The paced tests step the run loop's refreshes by
 * hand, because there the refresh count decides when news may arrive.
 */
#include "Classes/Velto/iPhoneWWW.h"

#include "Classes/Velto/WWWConnection.h"
#include "Classes/Velto/WWWConnectionClasses.h"
#include "Classes/Velto/tests/WWWTestSupport.h"
#include "Host/Foundation/HostFoundation.h"
#include "Host/URLConnection/URLConnection.h"
#include "Host/UIKit/RunLoop.h"
#include "Runtime/objects/model/tests/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace
{
// The creator's reference, released at the end of the test.
class Download
{
public:
    explicit Download(const std::string& url, const UInt8* postData = nullptr, int postLength = 0,
                      const WWW::RequestHeaders& headers = WWW::RequestHeaders())
        : m_WWW(WWW::Create(url.c_str(), postData, postLength, headers))
    {
    }
    ~Download()
    {
        // The check lets a failed creation surface in the test's own assertion and not here.
        if (m_WWW)
            m_WWW->Release();
    }
    Download(const Download&) = delete;
    Download& operator=(const Download&) = delete;

    WWW* operator->() const { return m_WWW; }
    WWW* get() const { return m_WWW; }
    bool Finish(double timeoutSeconds = 20.0) { return RunFramesUntil([&] { return m_WWW->IsDone(); }, timeoutSeconds); }
    std::string Bytes() const
    {
        // The size is passed along because the test patterns start with a zero byte, which would
        // end a C string at once. No data yet reads as an empty string.
        return m_WWW->GetData() ? std::string(reinterpret_cast<const char*>(m_WWW->GetData()), m_WWW->GetSize())
                                : std::string();
    }
    // A null error becomes "", so tables of cases can write "no error" as an empty string.
    std::string Error() const { return m_WWW->GetError() ? m_WWW->GetError() : ""; }

private:
    WWW* m_WWW;
};

class iPhoneWWWTest : public ::testing::Test
{
protected:
    // A fatal failure here makes gtest skip the test body. As the server is new for each test, its
    // request log starts empty.
    void SetUp() override { ASSERT_TRUE(m_Server.Start()); }

    // The URL with user and password written into its authority.
    static std::string WithCredentials(std::string url, const std::string& userInfo)
    {
        return url.insert(url.find("//") + 2, userInfo + "@");
    }

    LoopbackServer m_Server;
};

// Over HTTPS with a self-signed certificate, so the trusting delegate is set.
class iPhoneWWWSecureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string certificate;
        std::string key;
        if (!MakeSelfSignedCertificate(WWWTestFolder(), certificate, key))
            GTEST_SKIP() << "no openssl tool to make a certificate";
        ASSERT_TRUE(m_Server.Start({std::string(), certificate, key}));
        m_Server.AddFile("locked.txt", "behind a password");
    }
    // Runs after a failed assertion too, so a test that chose the trusting delegate cannot leave
    // it to the next one.
    void TearDown() override { SetWWWConnectionDelegateClassName("VeltoWWWConnectionDelegate"); }

    LoopbackServer m_Server;
};

TEST_F(iPhoneWWWTest, DownloadsAFileWithItsHeaders)
{
    m_Server.AddFile("data.bin", PatternBytes(200000));
    Download www(m_Server.Url("/files/data.bin"));
    ASSERT_NE(www.get(), nullptr);
    EXPECT_EQ(www->GetKind(), WWW::kPlatformDownload);
    EXPECT_FALSE(www->IsDone()) << "nothing happens before the connections run";
    ASSERT_TRUE(www.Finish());

    EXPECT_EQ(www.Bytes(), PatternBytes(200000));
    EXPECT_EQ(www->GetError(), nullptr);
    EXPECT_EQ(www->GetProgress(), 1.0F);
    EXPECT_EQ(www->GetUploadProgress(), 1.0F);
    EXPECT_EQ(www->GetEstimatedTimeRemaining(), 0.0);
    EXPECT_EQ(www->GetUrl(), m_Server.Url("/files/data.bin"));
    // The newline belongs to the search: it pins the end of the number, so a length of 2000000
    // would not match.
    EXPECT_NE(www->GetResponseHeaders().find("Content-Length: 200000\n"), std::string::npos);
    EXPECT_EQ(www->GetWebStream(), nullptr) << "plain bytes are no web stream";

    const auto requests = m_Server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["headers"]["X-Velto-Version"], "1.0.0f1");
}

TEST_F(iPhoneWWWTest, WithoutALengthProgressIsZeroUntilDone)
{
    m_Server.AddFile("stream.bin", PatternBytes(6000));
    // Two ways of sending a body without a length. At 1500 bytes a chunk the 6000 bytes take four
    // chunks 0.05 s apart, which leaves frames in between that can see a partial body.
    for (const char* path : {"/nolength/stream.bin?chunk=1500&delay=0.05",
                             "/nolength/stream.bin?mode=chunked&chunk=1500&delay=0.05"})
    {
        SCOPED_TRACE(path);
        Download www(m_Server.Url(path));
        bool sawPartial = false;
        // The condition doubles as the check made on each frame. It asks for the end first,
        // because progress jumps from 0 to 1 there and the expectation below would fail.
        ASSERT_TRUE(RunFramesUntil([&] {
            if (www->IsDone())
                return true;
            EXPECT_EQ(www->GetProgress(), 0.0F);
            sawPartial = sawPartial || www->GetPartialSize() > 0;
            return false;
        }));
        EXPECT_TRUE(sawPartial);
        EXPECT_EQ(www->GetProgress(), 1.0F);
        EXPECT_EQ(www.Bytes(), PatternBytes(6000));
    }
}

TEST_F(iPhoneWWWTest, WithALengthProgressAndTimeRemainingMoveOn)
{
    m_Server.AddFile("slow.bin", PatternBytes(8000));
    Download www(m_Server.Url("/slow/slow.bin?chunk=1000&delay=0.05"));
    // Eight chunks of 1000 bytes give progress several values between 0 and 1. The flags record
    // that some frame saw one, since no particular frame can be relied on to do so.
    bool sawMiddle = false;
    bool sawRemaining = false;
    ASSERT_TRUE(RunFramesUntil([&] {
        if (www->IsDone())
            return true;
        const float progress = www->GetProgress();
        EXPECT_LE(progress, 1.0F);
        sawMiddle = sawMiddle || (progress > 0.0F && progress < 1.0F);
        sawRemaining = sawRemaining || www->GetEstimatedTimeRemaining() > 0.0;
        return false;
    }));
    EXPECT_TRUE(sawMiddle);
    EXPECT_TRUE(sawRemaining);
    // The estimate has to fall back to exactly zero at the end, whatever it was on the way.
    EXPECT_EQ(www->GetEstimatedTimeRemaining(), 0.0);
}

TEST_F(iPhoneWWWTest, ErrorStatusEndsTheDownloadWithItsText)
{
    struct Case
    {
        const char* path;
        const char* error;
    };
    // The expected text is the status code, a colon and the reason in lower case. The last case
    // gets its 404 from a file that was never added, not from a requested status.
    const Case cases[] = {{"/status/404", "404: not found"},
                          {"/status/500", "500: internal server error"},
                          {"/files/missing.bin", "404: not found"}};
    for (const Case& c : cases)
    {
        Download www(m_Server.Url(c.path));
        ASSERT_TRUE(www.Finish());
        EXPECT_EQ(www.Error(), c.error);
        EXPECT_EQ(www->GetSize(), 0u) << "the body of an error is not downloaded";
        EXPECT_EQ(www->GetProgress(), 1.0F);
    }
}

TEST_F(iPhoneWWWTest, PostDataOfLengthZeroMakesAGet)
{
    const UInt8 body[] = {'p', 'o', 's', 't'};
    struct Case
    {
        const UInt8* data;
        int length;
        const char* method;
        int bodyLength;
    };
    // The middle case is the telling one: a data pointer with length 0 still has to make a GET, so
    // the length decides and not the pointer.
    const Case cases[] = {{nullptr, 0, "GET", 0}, {body, 0, "GET", 0}, {body, 4, "POST", 4}};
    for (const Case& c : cases)
    {
        Download www(m_Server.Url("/echo"), c.data, c.length);
        ASSERT_TRUE(www.Finish());
        // The log grows over the three cases, so the last entry is the one that belongs to this
        // download.
        const auto request = m_Server.Requests().back();
        EXPECT_EQ(request["method"], c.method);
        EXPECT_EQ(request["body"], c.bodyLength);
        if (c.length > 0)
        {
            EXPECT_EQ(request["headers"]["Content-Length"], "4");
            EXPECT_EQ(www.Bytes(), "post");
        }
    }
}

TEST_F(iPhoneWWWTest, CredentialsInTheURLNeverTravelOverHTTP)
{
    m_Server.AddFile("open.txt", "open");
    m_Server.AddFile("locked.txt", "locked");
    {
        Download www(WithCredentials(m_Server.Url("/files/open.txt?token=1"), "velto:secret"));
        ASSERT_TRUE(www.Finish());
        EXPECT_EQ(www.Bytes(), "open");
        EXPECT_EQ(www->GetUrl(), m_Server.Url("/files/open.txt")) << "no credentials and no query";
    }
    {
        // Over plain HTTP the 401 is the final answer, even though the URL carries a password that
        // could have been tried.
        Download www(WithCredentials(m_Server.Url("/auth/locked.txt"), "velto:secret"));
        ASSERT_TRUE(www.Finish());
        EXPECT_EQ(www.Error(), "401: unauthorized");
        EXPECT_EQ(www->GetUrl().find("secret"), std::string::npos);
    }
    const auto requests = m_Server.Requests();
    // Two downloads and two requests: the refused one was not sent again with its credentials.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0]["path"], "/files/open.txt");
    for (const auto& request : requests)
        EXPECT_FALSE(request["headers"].contains("Authorization")) << request.dump();
}

TEST_F(iPhoneWWWTest, UnknownClassNamesFallBackToTheEngineClasses)
{
    m_Server.AddFile("a.txt", "a");
    // Capturing starts before the names are set, so a message counts whether it comes from the
    // setting or from the download.
    LogCapture log;
    SetWWWConnectionDelegateClassName("NoSuchDelegate");
    SetWWWRequestProviderClassName("NoSuchProvider");
    {
        Download www(m_Server.Url("/files/a.txt"));
        ASSERT_TRUE(www.Finish());
        EXPECT_EQ(www.Bytes(), "a");
    }
    SetWWWConnectionDelegateClassName("VeltoWWWConnectionDelegate");
    SetWWWRequestProviderClassName("VeltoWWWRequestDefaultProvider");
    // One message per bad name. The engine's own names were set again just above, so they must not
    // add another.
    EXPECT_EQ(log.Count("You MUST subclass VeltoWWWConnectionDelegate"), 1);
    EXPECT_EQ(log.Count("You MUST implement VeltoWWWRequestProvider protocol"), 1);
}

TEST_F(iPhoneWWWTest, CancelStopsAtTheNextChunkAndWaitingDoesNotHang)
{
    m_Server.AddFile("long.bin", PatternBytes(20000));
    Download www(m_Server.Url("/slow/long.bin?chunk=1000&delay=0.05"));
    // Waiting for the first bytes puts the cancel in the middle of the transfer: 20 chunks at 0.05
    // s take about a second.
    ASSERT_TRUE(RunFramesUntil([&] { return www->GetPartialSize() > 0; }));
    www->Cancel();
    // Watches the connection count and not IsDone, because a cancelled download never becomes done
    // and the loop would run into its time-out.
    ASSERT_TRUE(RunFramesUntil([] { return GetActiveURLConnectionCount() == 0; }));
    // Must return although the download is not done; a wait that looked at IsDone alone would hang
    // the test here.
    www->WaitUntilDone();
    EXPECT_FALSE(www->IsDone());
    EXPECT_LT(www->GetSize(), 20000u);
}

TEST_F(iPhoneWWWTest, WaitUntilDoneRunsTheConnectionItself)
{
    m_Server.AddFile("b.bin", PatternBytes(3000));
    Download www(m_Server.Url("/slow/b.bin?chunk=1000&delay=0.02"));
    // No frame is run in this test, so all progress has to come from inside this call.
    www->WaitUntilDone();
    EXPECT_TRUE(www->IsDone());
    EXPECT_TRUE(www->IsReadyForData());
    EXPECT_EQ(www.Bytes(), PatternBytes(3000));
}

// Paced on the virtual clock, as a headless player runs.
class PacedWWWTest : public iPhoneWWWTest
{
protected:
    void SetUp() override
    {
        iPhoneWWWTest::SetUp();
        HostUIKit::RunLoop::Main().SetClock(HostUIKit::RunLoop::Clock::Virtual);
        // Pacing is switched on before the test body creates a request, so that each download of
        // the test is paced from its start.
        SetWWWRequestPacing(kPacing);
    }
    void TearDown() override
    {
        // Zero turns pacing off, the same value that the "clock" setting yields.
        SetWWWRequestPacing(0);
        HostUIKit::RunLoop::Main().ResetForTests();
    }
    static void RunRefreshes(int count)
    {
        for (int i = 0; i < count; ++i)
            HostUIKit::RunLoop::Main().RunOneRefresh();
    }
    // With 4, a request started in refresh 1 is due in refresh 5: running kPacing refreshes must
    // show nothing, and one more must deliver.
    static constexpr int kPacing = 4;
};

TEST_F(PacedWWWTest, NewsArrivesWholeAtTheSameRefreshHoweverFastTheServer)
{
    m_Server.AddFile("fast.bin", PatternBytes(500));
    m_Server.AddFile("slow.bin", PatternBytes(3000));
    // Both downloads are created before any refresh, so they fall due together, although one
    // server answer is immediate and the other takes three chunks 0.1 s apart.
    Download fast(m_Server.Url("/files/fast.bin"));
    Download slow(m_Server.Url("/slow/slow.bin?chunk=1000&delay=0.1"));
    // Time enough for the fast one to arrive; it must not be told yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The refresh the requests started in, and the pacing's refreshes after it, but the last.
    RunRefreshes(kPacing);
    EXPECT_FALSE(fast->IsDone());
    EXPECT_FALSE(slow->IsDone());
    // Not even partial data may show, or the result would depend on the speed of the network.
    EXPECT_EQ(fast->GetPartialSize(), 0u);
    EXPECT_EQ(slow->GetProgress(), 0.0F);
    // The due refresh waits for the slow server.
    RunRefreshes(1);
    // Asserted right after a single refresh, with no frame loop: that refresh itself has to wait
    // until the slow answer is complete.
    ASSERT_TRUE(fast->IsDone());
    ASSERT_TRUE(slow->IsDone());
    EXPECT_EQ(fast.Bytes(), PatternBytes(500));
    EXPECT_EQ(slow.Bytes(), PatternBytes(3000));
    EXPECT_EQ(GetActiveURLConnectionCount(), 0);
}

TEST_F(PacedWWWTest, AnErrorArrivesAtTheDueRefreshToo)
{
    Download missing(m_Server.Url("/files/none.bin"));
    // Counted as for a success: four refreshes without news, then the error in the fifth.
    RunRefreshes(kPacing);
    EXPECT_FALSE(missing->IsDone());
    RunRefreshes(1);
    ASSERT_TRUE(missing->IsDone());
    EXPECT_NE(missing.Error().find("404"), std::string::npos) << missing.Error();
}

TEST_F(PacedWWWTest, ASilentServerIsLeftToTheNetworkAfterTheDueWait)
{
    m_Server.AddFile("late.bin", PatternBytes(2000));
    // Two chunks with a delay of 6 s, so the answer outlasts the 5 s that the due refresh is ready
    // to wait.
    Download late(m_Server.Url("/slow/late.bin?chunk=1000&delay=6"));
    LogCapture log;
    // Real time is measured here although the run loop's clock is virtual, since the due refresh
    // blocks for real.
    const auto start = std::chrono::steady_clock::now();
    RunRefreshes(kPacing + 1);
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(late->IsDone());
    EXPECT_GE(waited, 5.0);
    EXPECT_EQ(log.Count("has not finished its answer in 5 s"), 1);
    // Unpaced from then on: it ends when the server does, with every byte.
    ASSERT_TRUE(RunFramesUntil([&] { return late->IsDone(); }));
    EXPECT_EQ(late.Bytes(), PatternBytes(2000));
}

TEST_F(PacedWWWTest, WaitingForARequestReleasesItAtOnce)
{
    m_Server.AddFile("b.bin", PatternBytes(3000));
    Download www(m_Server.Url("/slow/b.bin?chunk=1000&delay=0.02"));
    // No refresh is run, so the due one never comes. The wait has to end the pacing for this
    // request or it would not return.
    www->WaitUntilDone();
    EXPECT_TRUE(www->IsDone());
    EXPECT_EQ(www.Bytes(), PatternBytes(3000));
}

TEST(WebRequestPacingSetting, ReadsRefreshesOrClockAndReportsTheRest)
{
    struct Case
    {
        const char* setting;
        int refreshes;
        bool reported;
    };
    // Unset and empty give the default of 6 without a message, and "clock" gives 0. Whole numbers
    // from 1 to 3600 are taken as they are, with 3600 and 3601 testing the upper edge. Anything
    // else falls back to 6 and is reported once, including trailing characters as in "5x" and the
    // wrong case in "Clock".
    const Case cases[] = {
        {nullptr, 6, false}, {"", 6, false},   {"clock", 0, false},  {"1", 1, false},     {"120", 120, false},
        {"3600", 3600, false}, {"0", 6, true}, {"-2", 6, true},      {"3601", 6, true},   {"5x", 6, true},
        {"Clock", 6, true},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        EXPECT_EQ(WebRequestPacingFromSetting(c.setting), c.refreshes) << (c.setting ? c.setting : "(unset)");
        EXPECT_EQ(log.Count("VELTO_WEB_PACING"), c.reported ? 1 : 0) << (c.setting ? c.setting : "(unset)");
    }
}

TEST(iPhoneWWWFile, AFileURLHasNoHeadersAndNoLength)
{
    // In the sandbox: a file URL reaches only the bundle and the sandbox.
    const std::string path = HostFoundation::GetSandboxRoot() + "/local.bin";
    std::filesystem::create_directories(HostFoundation::GetSandboxRoot());
    {
        // The inner scope closes the stream, so all bytes are in the file before the download
        // opens it.
        std::ofstream out(path, std::ios::binary);
        out << PatternBytes(4000);
    }
    Download www("file://" + path);
    ASSERT_TRUE(www.Finish());
    EXPECT_EQ(www.Error(), "");
    EXPECT_EQ(www.Bytes(), PatternBytes(4000));
    EXPECT_EQ(www->GetResponseHeaders(), "");
    // The cast relies on file URLs being served by the same platform class as HTTP ones. An
    // expected size of 0 stands for an unknown length, as the 4000 bytes did arrive.
    EXPECT_EQ(static_cast<iPhoneWWW*>(www.get())->GetExpectedSize(), 0u);
}

TEST_F(iPhoneWWWTest, RequestsThatCannotBeMadeEndWithAnError)
{
    // Starting and stopping a server yields a port that was free a moment ago and has no listener
    // now, so the connection is refused.
    LoopbackServer closed;
    ASSERT_TRUE(closed.Start());
    const std::string closedUrl = closed.Url("/files/x");
    closed.Stop();
    struct Case
    {
        std::string url;
        WWW::RequestHeaders headers;
        const char* error;
    };
    // The line break in the last header value would smuggle in a second header, so the whole
    // request has to be refused and not sent in part.
    const Case cases[] = {
        {closedUrl, {}, "Could not connect to the server."},
        {"http://bad host/", {}, "bad URL"},
        {m_Server.Url("/files/x"), {{"X-Evil", "1\r\nX-Injected: 1"}}, "The request has an invalid header field."},
    };
    for (const Case& c : cases)
    {
        Download www(c.url, nullptr, 0, c.headers);
        ASSERT_TRUE(www.Finish());
        EXPECT_EQ(www.Error(), c.error) << c.url;
    }
    // The bad header was aimed at this running server, so an empty log proves that the request was
    // stopped before it went out.
    EXPECT_TRUE(m_Server.Requests().empty());
}

TEST_F(iPhoneWWWSecureTest, TheDefaultDelegateRefusesAnUntrustedCertificate)
{
    Download www(m_Server.Url("/files/locked.txt"));
    ASSERT_TRUE(www.Finish());
    EXPECT_EQ(www.Error(), "The certificate for this server is invalid.");
    // The handshake fails before any HTTP is spoken, so the server has no request to log.
    EXPECT_TRUE(m_Server.Requests().empty());
}

TEST_F(iPhoneWWWSecureTest, CredentialsAnswerTheFirstChallengeOverHTTPS)
{
    // The server's certificate is self-signed, so without this delegate the download would end
    // before the password is ever asked for.
    SetWWWConnectionDelegateClassName("VeltoWWWConnectionSelfSignedCertDelegate");
    struct Case
    {
        const char* userInfo;
        const char* bytes;
        const char* error;
    };
    // The wrong password also costs exactly two requests: a second 401 ends the download and
    // brings no third try.
    const Case cases[] = {{"velto:secret", "behind a password", ""}, {"velto:wrong", "", "401: unauthorized"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.userInfo);
        // Both cases share one log. The second starts with before at 2, so its own requests are
        // entries 2 and 3.
        const size_t before = m_Server.Requests().size();
        std::string url = m_Server.Url("/auth/locked.txt");
        url.insert(url.find("//") + 2, std::string(c.userInfo) + "@");
        Download www(url);
        ASSERT_TRUE(www.Finish());
        EXPECT_EQ(www.Error(), c.error);
        EXPECT_EQ(www.Bytes(), c.bytes);
        const auto requests = m_Server.Requests();
        ASSERT_EQ(requests.size() - before, 2u) << "one try without, one with the credentials";
        EXPECT_FALSE(requests[before]["headers"].contains("Authorization"));
        EXPECT_TRUE(requests[before + 1]["headers"].contains("Authorization"));
    }
}

} // namespace
