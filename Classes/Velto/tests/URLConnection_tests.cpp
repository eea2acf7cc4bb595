#include "Host/URLConnection/URLConnection.h"

#include "Classes/Velto/tests/WWWTestSupport.h"
#include "Host/Foundation/HostFoundation.h"
#include "Host/URLConnection/CurlLibrary.h"
#include "Runtime/objects/model/tests/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Writes down what the connection tells it; hooks decide its answers.
class RecordingDelegate : public URLConnectionDelegate
{
public:
    void DidReceiveResponse(URLConnection& connection, const URLResponse& response) override
    {
        const auto* http = dynamic_cast<const HTTPURLResponse*>(&response);
        m_Events.push_back(http ? "response " + std::to_string(http->StatusCode()) : "response");
        m_ExpectedLength = response.ExpectedContentLength();
        m_ResponseURL = response.GetURL().AbsoluteString();
        if (http)
            m_Headers = http->AllHeaderFields();
        if (m_OnResponse)
            m_OnResponse(connection);
    }
    void DidReceiveData(URLConnection&, const uint8_t* bytes, size_t length) override
    {
        if (m_Events.empty() || m_Events.back() != "data")
            m_Events.push_back("data");
        m_Body.append(reinterpret_cast<const char*>(bytes), length);
    }
    void DidFailWithError(URLConnection&, const URLError& error) override
    {
        m_Events.push_back("fail " + error.localizedDescription);
        m_Error = error;
        m_Ended = true;
    }
    void DidFinishLoading(URLConnection&) override
    {
        m_Events.push_back("finish");
        m_Ended = true;
    }
    void DidSendBodyData(URLConnection&, int64_t, int64_t totalWritten, int64_t totalExpected) override
    {
        m_Uploaded = totalWritten;
        m_UploadExpected = totalExpected;
    }
    bool CanAuthenticateAgainstProtectionSpace(URLConnection& connection, const URLProtectionSpace& space) override
    {
        if (m_TrustServers && space.authenticationMethod == kURLAuthenticationMethodServerTrust)
            return true;
        return URLConnectionDelegate::CanAuthenticateAgainstProtectionSpace(connection, space);
    }
    void DidReceiveAuthenticationChallenge(URLConnection&, URLAuthenticationChallenge& challenge) override
    {
        const URLProtectionSpace& space = challenge.ProtectionSpace();
        m_Events.push_back("challenge " + space.authenticationMethod + " " + space.realm + " " +
                           std::to_string(challenge.PreviousFailureCount()));
        if (space.authenticationMethod == kURLAuthenticationMethodServerTrust)
            challenge.Sender().UseCredential(URLCredential::CredentialForTrust(space.serverTrust), challenge);
        else if (!m_User.empty() && challenge.PreviousFailureCount() == 0)
            challenge.Sender().UseCredential(
                URLCredential::CredentialWithUser(m_User, m_Password, URLCredentialPersistence::None), challenge);
        else
            challenge.Sender().CancelAuthenticationChallenge(challenge);
    }

    std::vector<std::string> m_Events;
    std::string m_Body;
    URLRequest::HeaderFields m_Headers;
    int64_t m_ExpectedLength = -2;
    std::string m_ResponseURL;
    URLError m_Error;
    bool m_Ended = false;
    int64_t m_Uploaded = 0;
    int64_t m_UploadExpected = 0;
    std::function<void(URLConnection&)> m_OnResponse;
    bool m_TrustServers = false;
    std::string m_User;
    std::string m_Password;
};

class URLConnectionTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Server.Start()); }

    std::shared_ptr<URLConnection> Load(const std::string& url, RecordingDelegate& delegate,
                                        const std::string& method = "GET", const std::string& body = std::string())
    {
        URLRequest request;
        request.SetURL(URL::FromString(url));
        request.SetHTTPMethod(method);
        request.SetHTTPBody(std::vector<uint8_t>(body.begin(), body.end()));
        auto connection = URLConnection::ConnectionWithRequest(request, &delegate);
        EXPECT_TRUE(RunFramesUntil([&] { return delegate.m_Ended; })) << url;
        return connection;
    }

    LoopbackServer m_Server;
};

TEST_F(URLConnectionTest, DeliversResponseBodyAndEndInOrder)
{
    const std::string content = PatternBytes(300000);
    m_Server.AddFile("big.bin", content);
    RecordingDelegate delegate;
    auto connection = Load(m_Server.Url("/files/big.bin"), delegate);

    EXPECT_EQ(delegate.m_Events, (std::vector<std::string>{"response 200", "data", "finish"}));
    EXPECT_EQ(delegate.m_Body, content);
    EXPECT_EQ(delegate.m_ExpectedLength, 300000);
    ASSERT_FALSE(delegate.m_Headers.empty());
    EXPECT_EQ(delegate.m_Headers.front().first, "Server");
    EXPECT_FALSE(connection->IsActive());
    EXPECT_EQ(GetActiveURLConnectionCount(), 0);
}

TEST_F(URLConnectionTest, BodiesWithoutLengthEndWithTheirFraming)
{
    m_Server.AddFile("plain.txt", PatternBytes(5000));
    for (const char* path : {"/nolength/plain.txt", "/nolength/plain.txt?mode=chunked&chunk=700"})
    {
        SCOPED_TRACE(path);
        RecordingDelegate delegate;
        Load(m_Server.Url(path), delegate);
        EXPECT_EQ(delegate.m_Events, (std::vector<std::string>{"response 200", "data", "finish"}));
        EXPECT_EQ(delegate.m_ExpectedLength, -1);
        EXPECT_EQ(delegate.m_Body, PatternBytes(5000));
    }
}

TEST_F(URLConnectionTest, ALengthThatIsNoLengthFailsTheConnection)
{
    // Sent as they stand; 2^63 is one past what a signed 64-bit length holds.
    // (A negative length the download library refuses itself.)
    for (const char* length : {"100000000000000000000", "9223372036854775808", "12x", "0x10"})
    {
        SCOPED_TRACE(length);
        RecordingDelegate delegate;
        Load(m_Server.Url(std::string("/badlength?length=") + length), delegate);
        EXPECT_EQ(delegate.m_Events, (std::vector<std::string>{std::string("fail The server sent a Content-Length that "
                                                                           "is no length: \"") + length + "\"."}));
        EXPECT_EQ(delegate.m_Error.code, kURLErrorBadServerResponse);
    }
    RecordingDelegate delegate;
    Load(m_Server.Url("/badlength?length=26"), delegate);
    EXPECT_EQ(delegate.m_Events, (std::vector<std::string>{"response 200", "data", "finish"}));
    EXPECT_EQ(delegate.m_ExpectedLength, 26);
    EXPECT_EQ(GetActiveURLConnectionCount(), 0);
}

TEST_F(URLConnectionTest, ErrorStatusIsAResponseLikeAnyOther)
{
    RecordingDelegate delegate;
    Load(m_Server.Url("/status/404"), delegate);
    EXPECT_EQ(delegate.m_Events, (std::vector<std::string>{"response 404", "data", "finish"}));
    EXPECT_EQ(delegate.m_Body, "status 404");
}

TEST_F(URLConnectionTest, CancelInsideACallbackEndsAllReports)
{
    m_Server.AddFile("slow.bin", PatternBytes(4000));
    RecordingDelegate delegate;
    delegate.m_OnResponse = [](URLConnection& connection) { connection.Cancel(); };
    URLRequest request(*URL::FromString(m_Server.Url("/slow/slow.bin?chunk=1000&delay=0.05")));
    auto connection = URLConnection::ConnectionWithRequest(request, &delegate);
    ASSERT_TRUE(RunFramesUntil([&] { return !delegate.m_Events.empty(); }));
    for (int frame = 0; frame < 30; ++frame)
        RunFrame();
    EXPECT_EQ(delegate.m_Events, (std::vector<std::string>{"response 200"}));
    EXPECT_FALSE(connection->IsActive());
    EXPECT_EQ(GetActiveURLConnectionCount(), 0);
}

TEST_F(URLConnectionTest, FollowsRedirectsOnlyToHTTP)
{
    m_Server.AddFile("target.txt", "arrived");
    {
        RecordingDelegate delegate;
        Load(m_Server.Url("/redirect?to=/files/target.txt"), delegate);
        EXPECT_EQ(delegate.m_Events, (std::vector<std::string>{"response 200", "data", "finish"}));
        EXPECT_EQ(delegate.m_Body, "arrived");
        EXPECT_EQ(delegate.m_ResponseURL, m_Server.Url("/files/target.txt"));
    }
    const std::string file = WWWTestFolder() + "/secret.txt";
    std::ofstream(file) << "local secret";
    for (const std::string& target : {"file://" + file, std::string("ftp://127.0.0.1/x")})
    {
        SCOPED_TRACE(target);
        RecordingDelegate delegate;
        Load(m_Server.Url("/redirect?to=" + target), delegate);
        EXPECT_EQ(delegate.m_Events, (std::vector<std::string>{"fail unsupported URL"}));
        EXPECT_EQ(delegate.m_Error.code, kURLErrorUnsupportedURL);
    }
}

TEST_F(URLConnectionTest, RequestsThatCannotStartFailAtTheNextRun)
{
    struct Case
    {
        std::optional<URL> url;
        URLRequest::HeaderFields headers;
        int code;
    };
    const Case cases[] = {
        {std::nullopt, {}, kURLErrorBadURL},
        {URL::FromString("gopher://127.0.0.1/"), {}, kURLErrorUnsupportedURL},
        {URL::FromString(m_Server.Url("/files/x")), {{"X-Bad", "a\r\nInjected: 1"}}, kURLErrorBadURL},
    };
    for (const Case& c : cases)
    {
        RecordingDelegate delegate;
        URLRequest request;
        request.SetURL(c.url);
        request.SetAllHTTPHeaderFields(c.headers);
        auto connection = URLConnection::ConnectionWithRequest(request, &delegate);
        EXPECT_TRUE(delegate.m_Events.empty()) << "reported before the run";
        RunURLConnections(0);
        ASSERT_EQ(delegate.m_Events.size(), 1u);
        EXPECT_EQ(delegate.m_Error.code, c.code) << delegate.m_Events[0];
    }
    EXPECT_TRUE(m_Server.Requests().empty());
}

TEST_F(URLConnectionTest, ClosedPortFailsToConnect)
{
    LoopbackServer closed;
    ASSERT_TRUE(closed.Start());
    const std::string url = closed.Url("/files/x");
    closed.Stop();
    RecordingDelegate delegate;
    Load(url, delegate);
    EXPECT_EQ(delegate.m_Events, (std::vector<std::string>{"fail Could not connect to the server."}));
}

TEST_F(URLConnectionTest, WithoutTheDownloadLibraryConnectionsFailWithTheReasonAndLaterOnesStartOnceItLoads)
{
    m_Server.AddFile("x", "body");
    ShutdownURLConnections();
    SetCurlLibraryName("libvelto-absent-download.so");
    {
        LogCapture capture;
        RecordingDelegate delegate;
        Load(m_Server.Url("/files/x"), delegate);
        EXPECT_EQ(delegate.m_Events, (std::vector<std::string>{"fail The URL connection could not be started."}));
        EXPECT_EQ(capture.Count("URL connections cannot start: the download library libvelto-absent-download.so "
                                "cannot be loaded: "),
                  1);
    }
    SetCurlLibraryName("");
    RecordingDelegate delegate;
    Load(m_Server.Url("/files/x"), delegate);
    EXPECT_EQ(delegate.m_Events, (std::vector<std::string>{"response 200", "data", "finish"}));
    EXPECT_EQ(delegate.m_Body, "body");
}

TEST_F(URLConnectionTest, PostsTheBodyAndReportsUpload)
{
    const std::string body = PatternBytes(70000);
    RecordingDelegate delegate;
    Load(m_Server.Url("/echo"), delegate, "POST", body);
    EXPECT_EQ(delegate.m_Body, body);
    EXPECT_EQ(delegate.m_Uploaded, 70000);
    EXPECT_EQ(delegate.m_UploadExpected, 70000);
    const auto requests = m_Server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["method"], "POST");
    EXPECT_FALSE(requests[0]["headers"].contains("Expect"));
}

TEST_F(URLConnectionTest, FileURLGivesAPlainResponse)
{
    // In the sandbox: a file URL reaches only the bundle and the sandbox.
    std::filesystem::create_directories(HostFoundation::GetSandboxRoot());
    const std::string file = HostFoundation::GetSandboxRoot() + "/local.bin";
    std::ofstream(file, std::ios::binary) << PatternBytes(2000);
    RecordingDelegate delegate;
    Load("file://" + file, delegate);
    EXPECT_EQ(delegate.m_Events, (std::vector<std::string>{"response", "data", "finish"}));
    EXPECT_EQ(delegate.m_Body, PatternBytes(2000));

    RecordingDelegate missing;
    Load("file://" + HostFoundation::GetSandboxRoot() + "/missing.bin", missing);
    EXPECT_EQ(missing.m_Events.size(), 1u);
    EXPECT_EQ(missing.m_Error.code, kURLErrorFileDoesNotExist);
}

TEST_F(URLConnectionTest, FileURLsReachOnlyTheBundleAndTheSandbox)
{
    // Scripts once read any file the user could.
    std::string outsideFolder = "/tmp/velto-outside-XXXXXX";
    ASSERT_NE(mkdtemp(outsideFolder.data()), nullptr);
    const std::string outside = outsideFolder + "/secret.txt";
    std::ofstream(outside) << "not the game's";
    const std::string sandbox = HostFoundation::GetSandboxRoot();
    std::filesystem::create_directories(sandbox);
    const std::string link = sandbox + "/link-out.txt";
    std::filesystem::remove(link);
    std::filesystem::create_symlink(outside, link);
    const std::string inside = sandbox + "/inside.txt";
    std::ofstream(inside) << "the game's";

    // The sandbox sits two folders below /tmp, beside which the outside folder is.
    const std::string up = "/../../" + outsideFolder.substr(5) + "/secret.txt";
    for (const std::string& url : {"file://" + outside, "file://" + link, "file://" + sandbox + up,
                                   "file://" + sandbox + "/..%2F..%2F" + outsideFolder.substr(5) + "/secret.txt",
                                   "file://" + WWWTestFolder() + "/next-to-the-sandbox.txt"})
    {
        SCOPED_TRACE(url);
        RecordingDelegate refused;
        Load(url, refused);
        EXPECT_EQ(refused.m_Error.code, kURLErrorNoPermissionsToReadFile);
        EXPECT_TRUE(refused.m_Body.empty());
    }
    RecordingDelegate allowed;
    Load("file://" + inside, allowed);
    EXPECT_EQ(allowed.m_Body, "the game's");
    std::filesystem::remove_all(outsideFolder);
}

TEST_F(URLConnectionTest, CredentialsGoOnlyThroughChallengesAndCountFailures)
{
    m_Server.AddFile("locked.txt", "inside");
    {
        // Credentials in the URL are not sent by the connection on its own.
        RecordingDelegate delegate;
        std::string url = m_Server.Url("/auth/locked.txt");
        url.insert(url.find("//") + 2, "velto:secret@");
        Load(url, delegate);
        EXPECT_EQ(delegate.m_Events,
                  (std::vector<std::string>{"challenge NSURLAuthenticationMethodHTTPBasic velto 0", "response 401",
                                            "finish"}));
        EXPECT_TRUE(delegate.m_Body.empty()) << "a declined challenge's body is not delivered";
    }
    {
        RecordingDelegate delegate;
        delegate.m_User = "velto";
        delegate.m_Password = "secret";
        Load(m_Server.Url("/auth/locked.txt"), delegate);
        EXPECT_EQ(delegate.m_Body, "inside");
    }
    {
        // A wrong answer comes back as a second challenge with one failure.
        RecordingDelegate delegate;
        delegate.m_User = "velto";
        delegate.m_Password = "wrong";
        Load(m_Server.Url("/auth/locked.txt"), delegate);
        EXPECT_EQ(delegate.m_Events,
                  (std::vector<std::string>{"challenge NSURLAuthenticationMethodHTTPBasic velto 0",
                                            "challenge NSURLAuthenticationMethodHTTPBasic velto 1", "response 401",
                                            "finish"}));
    }
    const auto requests = m_Server.Requests();
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_FALSE(requests[0]["headers"].contains("Authorization"));
}

TEST(URLConnectionTLS, VerifiesCertificatesUnlessTheDelegateTrustsTheServer)
{
    std::string certificate;
    std::string key;
    if (!MakeSelfSignedCertificate(WWWTestFolder(), certificate, key))
        GTEST_SKIP() << "no openssl tool to make a certificate";
    LoopbackServer server;
    ASSERT_TRUE(server.Start({std::string(), certificate, key}));
    server.AddFile("secure.txt", "over tls");

    RecordingDelegate verifying;
    URLConnection::ConnectionWithRequest(URLRequest(*URL::FromString(server.Url("/files/secure.txt"))), &verifying);
    ASSERT_TRUE(RunFramesUntil([&] { return verifying.m_Ended; }));
    EXPECT_EQ(verifying.m_Error.code, kURLErrorServerCertificateUntrusted);
    EXPECT_TRUE(server.Requests().empty());

    RecordingDelegate trusting;
    trusting.m_TrustServers = true;
    URLConnection::ConnectionWithRequest(URLRequest(*URL::FromString(server.Url("/files/secure.txt"))), &trusting);
    ASSERT_TRUE(RunFramesUntil([&] { return trusting.m_Ended; }));
    EXPECT_EQ(trusting.m_Events,
              (std::vector<std::string>{"challenge NSURLAuthenticationMethodServerTrust  0", "response 200", "data",
                                        "finish"}));
    EXPECT_EQ(trusting.m_Body, "over tls");
}

TEST(URLConnectionTLS, ABundleSettingReplacesTheSystemStoreAndNamesAreStillChecked)
{
    std::string certificate;
    std::string key;
    if (!MakeSelfSignedCertificate(WWWTestFolder(), certificate, key))
        GTEST_SKIP() << "no openssl tool to make a certificate";
    // A second authority, for the name "localhost" only.
    const std::string otherCertificate = WWWTestFolder() + "/other-cert.pem";
    const std::string otherKey = WWWTestFolder() + "/other-key.pem";
    const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost "
                                "-addext subjectAltName=DNS:localhost -keyout '" +
                                otherKey + "' -out '" + otherCertificate + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string bothCertificates = WWWTestFolder() + "/both-certs.pem";
    {
        std::ofstream both(bothCertificates);
        both << std::ifstream(certificate).rdbuf() << std::ifstream(otherCertificate).rdbuf();
    }

    LoopbackServer right;
    ASSERT_TRUE(right.Start({std::string(), certificate, key}));
    right.AddFile("secure.txt", "over tls");
    LoopbackServer wrongName;
    ASSERT_TRUE(wrongName.Start({std::string(), otherCertificate, otherKey}));
    wrongName.AddFile("secure.txt", "over tls");

    struct Case
    {
        const char* bundle;
        LoopbackServer* server;
        int error; // 0: loads
    };
    const Case cases[] = {
        {certificate.c_str(), &right, 0},
        {bothCertificates.c_str(), &right, 0},
        {otherCertificate.c_str(), &right, kURLErrorServerCertificateUntrusted},
        {bothCertificates.c_str(), &wrongName, kURLErrorServerCertificateUntrusted},
    };
    for (const Case& c : cases)
    {
        setenv("VELTO_CA_FILE", c.bundle, 1);
        RecordingDelegate delegate;
        URLConnection::ConnectionWithRequest(URLRequest(*URL::FromString(c.server->Url("/files/secure.txt"))),
                                             &delegate);
        EXPECT_TRUE(RunFramesUntil([&] { return delegate.m_Ended; }));
        if (c.error == 0)
        {
            EXPECT_EQ(delegate.m_Body, "over tls") << c.bundle;
        }
        else
        {
            EXPECT_EQ(delegate.m_Error.code, c.error) << c.bundle;
            EXPECT_TRUE(delegate.m_Body.empty());
        }
    }
    unsetenv("VELTO_CA_FILE");
    EXPECT_EQ(right.Requests().size(), 2u);
    EXPECT_TRUE(wrongName.Requests().empty());
}

TEST(URLConnectionTLS, ARedirectFromASecureAddressToAPlainOneIsRefused)
{
    std::string certificate;
    std::string key;
    if (!MakeSelfSignedCertificate(WWWTestFolder(), certificate, key))
        GTEST_SKIP() << "no openssl tool to make a certificate";
    LoopbackServer secure;
    ASSERT_TRUE(secure.Start({std::string(), certificate, key}));
    LoopbackServer plain;
    ASSERT_TRUE(plain.Start());
    plain.AddFile("clear.txt", "in the clear");

    RecordingDelegate delegate;
    delegate.m_TrustServers = true;
    URLConnection::ConnectionWithRequest(
        URLRequest(*URL::FromString(secure.Url("/redirect?to=" + plain.Url("/files/clear.txt")))), &delegate);
    ASSERT_TRUE(RunFramesUntil([&] { return delegate.m_Ended; }));
    EXPECT_EQ(delegate.m_Error.code, kURLErrorSecureConnectionFailed);
    EXPECT_TRUE(delegate.m_Body.empty());
    EXPECT_TRUE(plain.Requests().empty()) << "the plain address is never asked";
}

TEST(URLConnectionRun, DoesNothingInsideADelegateCall)
{
    LoopbackServer server;
    ASSERT_TRUE(server.Start());
    server.AddFile("a.txt", "a");
    RecordingDelegate delegate;
    bool nestedRan = true;
    delegate.m_OnResponse = [&](URLConnection&) { nestedRan = RunURLConnections(0.1); };
    URLConnection::ConnectionWithRequest(URLRequest(*URL::FromString(server.Url("/files/a.txt"))), &delegate);
    ASSERT_TRUE(RunFramesUntil([&] { return delegate.m_Ended; }));
    EXPECT_FALSE(nestedRan);
    EXPECT_EQ(delegate.m_Body, "a");
}

} // namespace
