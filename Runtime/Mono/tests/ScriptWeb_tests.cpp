// Web requests, forms and the download cache as scripts use them, on a
// running player over the loopback server (127.0.0.1 only): coroutines that
// yield downloads of a text, bytes, an asset bundle and a missing file;
// multipart posts the server checks byte for byte against the standard
// library's MIME encoding; request headers as the server received them;
// bundles served from the cache once the server is gone; URL escaping
// against Python's urllib.parse; downloaded images as textures against the
// image libraries' own decodes. Each case starts the player in a process of
// its own.
#include "Classes/Velto/tests/WWWTestSupport.h"
#include "Host/Foundation/HostFoundation.h"
#include "Host/URLConnection/URLConnection.h"
#include "Host/UIKit/RunLoop.h"
#include "Runtime/Mono/behaviours/MainThreadReleaseQueue.h"
#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestConsole.h"
#include "Runtime/Mono/tests/ScriptingTestPlayer.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/bindings/rendering/RegisterRenderBindings.h"
#include "Runtime/core/threads/Thread.h"
#include "Runtime/core/utilities/EngineCore.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/player/components/DestroyObjectImmediately.h"
#include "Runtime/player/loop/PlayerLoop.h"
#include "Runtime/player/loop/PlayerStartup.h"
#include "Runtime/player/loop/tests/ChildProcess.h"
#include "Runtime/textures/RegisterTextures.h"
#include "Runtime/textures/imaging/ImageDecoding.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;

constexpr const char* kGreeting = "hello over the loopback";
// What the engine's download says of a file URL outside the bundle and the sandbox.
constexpr const char* kOutsideFileError = "The file lies outside the application's bundle and sandbox.|";
constexpr const char* kNotAFileError = "The URL names a folder, a pipe or a device, not a file.|";

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string Hex(const std::string& bytes)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char c : bytes)
    {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 15];
    }
    return hex;
}

std::string Base64(const std::string& bytes)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3)
    {
        const unsigned value = (static_cast<unsigned char>(bytes[i]) << 16) |
                               (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
        for (int shift = 18; shift >= 0; shift -= 6)
            text += kAlphabet[(value >> shift) & 63];
    }
    if (i < bytes.size())
    {
        unsigned value = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            value |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        text += kAlphabet[(value >> 18) & 63];
        text += kAlphabet[(value >> 12) & 63];
        text += i + 1 < bytes.size() ? kAlphabet[(value >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

/// The bytes of WebProbe.PngLike.
std::string PngLike()
{
    std::string bytes(300, '\0');
    const unsigned char signature[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i < sizeof(signature) ? signature[i] : static_cast<unsigned char>(i * 7));
    return bytes;
}

// This program started again as a later run of the player: <program>
// --later-run <bundle> <base URL> prints kLaterRunResult and what the
// CachedBundle routine left.
constexpr const char* kLaterRunOption = "--later-run";
constexpr const char* kLaterRunResult = "later run: ";

class ScriptWebTest : public ::testing::Test
{
public:
    /// A fresh player over the bundle and sandbox an earlier run left, with
    /// the test's script; the server of baseUrl is gone by now.
    static int RunLaterPlayer(const std::string& bundle, const std::string& baseUrl)
    {
        HostFoundation::SetSandboxRoot(bundle + "/sandbox");
        UseScriptingTestDataFolder(bundle + "/Data");
        s_Manager = StartTestPlayerWithScripts(bundle, {"WebProbe.dll"});
        if (s_Manager == nullptr)
            return 1;
        HostUIKit::RunLoop::Main().SetClock(HostUIKit::RunLoop::Clock::Virtual);
        CallVoid("WebProbe", "SetBase", {Text(baseUrl)});
        std::printf("%s%s\n", kLaterRunResult, RunRoutine("CachedBundle").c_str());
        std::fflush(stdout);
        DestroyObjectAndFree(s_Manager);
        PlayerCleanup(true, true);
        return 0;
    }

protected:
    static void SetUpTestSuite()
    {
        s_Bundle = new testsupport::TempFolder();
        const std::string data = *s_Bundle / "Data";
        fs::copy(std::string(VELTO_SCRIPT_RESOURCES_DIR) + "/Data", data, fs::copy_options::recursive);
        fs::create_directories(data + "/Managed");
        fs::copy(std::string(VELTO_MANAGED_DIR) + "/VeltoEngine.dll", data + "/Managed/VeltoEngine.dll");
        HostFoundation::SetSandboxRoot(*s_Bundle / "sandbox");
        UseScriptingTestDataFolder(data);
        ASSERT_TRUE(CompileTestAssembly("WebProbe.dll", {{"WebProbe.cs", ReadFile(VELTO_WEB_SCRIPT)}}));

        s_Manager = StartTestPlayerWithScripts(s_Bundle->Path(), {"WebProbe.dll"});
        ASSERT_NE(s_Manager, nullptr);

        HostUIKit::RunLoop::Main().SetClock(HostUIKit::RunLoop::Clock::Virtual);
        s_Server = new LoopbackServer();
        ASSERT_TRUE(s_Server->Start());
        s_Server->AddFile("greeting.txt", std::string(kGreeting));
        s_Server->AddFile("pattern.bin", PatternBytes(5000));
        s_Server->AddFile("scriptbundle.velto3d", ReadFile(std::string(VELTO_SCRIPT_RESOURCES_DIR) + "/scriptbundle.velto3d"));
        s_Server->AddFile("latin1.txt", std::string("caf\xE9 cr\xE8me"));
        CallVoid("WebProbe", "SetBase", {Text(s_Server->Url(""))});
    }
    static void TearDownTestSuite()
    {
        delete s_Server;
        DestroyObjectAndFree(s_Manager);
        PlayerCleanup(true, true);
        delete s_Bundle;
    }

    static MonoObject* Call(const char* className, const char* method, std::vector<void*> arguments = {})
    {
        MonoObject* exception = nullptr;
        MonoObject* result =
            InvokeStaticTestMethod(FindTestClass("VeltoTests", className), method, arguments.data(), &exception);
        EXPECT_EQ(exception, nullptr) << className << "." << method;
        return result;
    }
    static void CallVoid(const char* className, const char* method, std::vector<void*> arguments = {})
    {
        Call(className, method, std::move(arguments));
    }
    static std::string CallText(const char* className, const char* method, std::vector<void*> arguments = {})
    {
        return ScriptingStringToStdString(reinterpret_cast<MonoString*>(Call(className, method, std::move(arguments))));
    }
    static MonoString* Text(const std::string& text) { return CreateScriptingStringFromStdString(text); }

    /// Runs the routine in a new runner's Start and steps frames (the run
    /// loop, which moves the connections on, then the player loop) until it
    /// leaves its result.
    static std::string RunRoutine(const char* routine)
    {
        CallVoid("Runner", "Use", {Text(routine)});
        GameObject* holder = CreateGameObjectWithTransform(routine);
        MonoBehaviour* behaviour = ProduceObject<MonoBehaviour>();
        behaviour->SetScriptByClass(FindTestClass("VeltoTests", "Runner"));
        holder->AddComponentInternal(*behaviour);
        std::string result = CallText("Runner", "Result");
        for (int step = 0; step < 5000 && (result.empty() || result == "waiting"); ++step)
        {
            HostUIKit::RunLoop::Main().RunOneRefresh();
            PlayerLoop();
            Thread::Sleep(0.002);
            result = CallText("Runner", "Result");
        }
        DestroyObjectImmediately(holder, false);
        return result;
    }

    /// The requests the server received for that path (query included).
    static std::vector<nlohmann::json> RequestsFor(const std::string& path)
    {
        std::vector<nlohmann::json> found;
        for (const nlohmann::json& request : s_Server->Requests())
        {
            if (request["path"] == path)
                found.push_back(request);
        }
        return found;
    }

    /// What url_oracle.py answers for the request.
    static nlohmann::json Oracle(const nlohmann::json& request)
    {
        const std::string input = *s_Bundle / "oracle-request.json";
        std::ofstream(input) << request.dump();
        const ChildProcessResult run = RunChildProcess({VELTO_PYTHON, VELTO_URL_ORACLE, input});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return run.exitCode == 0 ? nlohmann::json::parse(run.output) : nlohmann::json::object();
    }

    static testsupport::TempFolder* s_Bundle;
    static MonoManager* s_Manager;
    static LoopbackServer* s_Server;
};
testsupport::TempFolder* ScriptWebTest::s_Bundle = nullptr;
MonoManager* ScriptWebTest::s_Manager = nullptr;
LoopbackServer* ScriptWebTest::s_Server = nullptr;

TEST_F(ScriptWebTest, ACoroutineDownloadsTextBytesAndABundleAndSeesAMissingFileFail)
{
    ScriptingConsoleCapture console;
    const std::string result = RunRoutine("Downloads");
    const std::vector<std::string> parts = {
        std::string("text:") + kGreeting + "|null|23|1",
        "bytes:" + Base64(PatternBytes(5000)) + "|5000",
        "bundle:from the bundle",
    };
    std::string expected;
    for (const std::string& part : parts)
        expected += part + ";";
    EXPECT_EQ(result.substr(0, expected.size()), expected);
    // A status outside 200-299 is an error and no text, never an exception.
    EXPECT_EQ(result.substr(expected.size()), "missing:404: not found|0|0");

    // The slow text was watched frame by frame: its progress climbed, never fell.
    std::vector<double> progress;
    for (const CapturedLogEntry& entry : console.Entries())
    {
        if (entry.message.rfind("text progress ", 0) == 0)
            progress.push_back(std::stod(entry.message.substr(14)));
    }
    ASSERT_GE(progress.size(), 3u) << "the download took too few frames to watch";
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [](double p) { return p > 0.0 && p < 1.0; }));
    EXPECT_EQ(console.CountEntries(std::string("downloaded ") + kGreeting), 1);
    EXPECT_EQ(console.CountErrors(), 0);
}

TEST_F(ScriptWebTest, AMultipartFormReachesTheServerAsTheStandardLibraryEncodesIt)
{
    const nlohmann::json fields = nlohmann::json::array({
        {{"name", "player"}, {"type", "text/plain; charset=\"utf-8\""}, {"filename", nullptr}, {"data", Hex("Fern Ridge")}},
        {{"name", "score"}, {"type", "text/plain; charset=\"utf-8\""}, {"filename", nullptr}, {"data", Hex("1250")}},
        {{"name", "ghost"}, {"type", "image/png"}, {"filename", "ghost.png"}, {"data", Hex(PngLike())}},
    });
    s_Server->AddFile("form.json", fields.dump());
    const std::string result = RunRoutine("MultipartForm");
    EXPECT_EQ(result.substr(0, 11), "null|match|") << result;
    const std::vector<nlohmann::json> posts = RequestsFor("/form?expect=form.json");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0]["method"], "POST");
    EXPECT_EQ(posts[0]["headers"]["Content-Type"], result.substr(11));
    EXPECT_EQ(posts[0]["body"], ReadFile(s_Server->Root() + "/form.json.received").size());
}

TEST_F(ScriptWebTest, ATextOnlyFormIsUrlEncodedAndAnEmptyOneIsAGet)
{
    const std::string result = RunRoutine("UrlEncodedForm");
    const size_t bar = result.rfind('|');
    ASSERT_NE(bar, std::string::npos) << result;
    const std::string body = result.substr(0, bar);
    EXPECT_EQ(result.substr(bar + 1), "application/x-www-form-urlencoded");
    // Our escapes decode, in Python's reading, to the fields as given.
    const nlohmann::json parsed = Oracle({{"forms", {body}}})["forms"][0];
    EXPECT_EQ(parsed, nlohmann::json::parse(R"([["name","Fern Ridge & co"],["note","100% = a+b?"],["town","Zürich"]])"))
        << body;
    EXPECT_EQ(body, "name=Fern+Ridge+%26+co&note=100%25+%3d+a%2bb%3f&town=Z%c3%bcrich");
    EXPECT_EQ(RequestsFor("/echo").at(0)["headers"]["Content-Type"], "application/x-www-form-urlencoded");

    EXPECT_EQ(RunRoutine("EmptyForm"), "null|0");
    EXPECT_EQ(RequestsFor("/echo").at(1)["method"], "GET");
}

TEST_F(ScriptWebTest, RequestHeadersArriveAsGivenAndUnsafeOnesAreRefused)
{
    const std::string result = RunRoutine("RequestHeaders");
    EXPECT_EQ(result,
              "null,A;null,0;NullReferenceException(Object reference not set to an instance of an object);"
              "The request has an invalid header field.,True");

    const std::vector<nlohmann::json> typed = RequestsFor("/echo?typed");
    ASSERT_EQ(typed.size(), 1u);
    EXPECT_EQ(typed[0]["method"], "POST");
    EXPECT_EQ(typed[0]["headers"]["Content-Length"], "1");
    EXPECT_EQ(typed[0]["headers"]["X-First"], "one");
    EXPECT_EQ(typed[0]["headers"]["X-Empty"], "");
    // The engine's own version header wins over the script's.
    EXPECT_NE(typed[0]["headers"]["X-Velto-Version"], "the script's");
    EXPECT_FALSE(typed[0]["headers"]["X-Velto-Version"].get<std::string>().empty());

    const std::vector<nlohmann::json> empty = RequestsFor("/echo?empty");
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0]["method"], "GET");
    EXPECT_EQ(RequestsFor("/echo?untyped").at(0)["headers"]["X-Number"], "42");
    EXPECT_TRUE(RequestsFor("/echo?never").empty());
    EXPECT_TRUE(RequestsFor("/echo?injected").empty()) << "a header with a line break never leaves";
}

TEST_F(ScriptWebTest, TheResponseCharacterSetDecodesTheText)
{
    struct Case
    {
        const char* contentType;
        const char* text;
        int unknownSetMessages;
    } cases[] = {
        {"text/plain; charset=iso-8859-1", "café crème", 0},
        {"text/plain; Charset = ' iso-8859-1 ' ; format=flowed", "café crème", 0},
        {"text/plain; charset=\"iso-8859-1\"", "café crème", 0},
        {"text/plain; charset=iso-8859-1; format=flowed", "café crème", 0},
        // Latin-1 bytes read as UTF-8: each stray byte becomes the replacement character.
        {"text/plain", "caf\xEF\xBF\xBD cr\xEF\xBF\xBDme", 0},
        {"text/plain; charset=no-such-set", "caf\xEF\xBF\xBD cr\xEF\xBF\xBDme", 1},
    };
    for (const Case& c : cases)
    {
        ScriptingConsoleCapture console;
        CallVoid("WebProbe", "SetQuery", {Text(c.contentType)});
        EXPECT_EQ(RunRoutine("TypedText"), std::string(c.text) + "|" + c.contentType + "|True") << c.contentType;
        EXPECT_EQ(console.CountEntries("Unknown character set"), c.unknownSetMessages) << c.contentType;
    }
}

TEST_F(ScriptWebTest, ARunningOrDisposedRequestRefusesWhatItCannotGive)
{
    ScriptingConsoleCapture console;
    EXPECT_EQ(RunRoutine("Refusals"),
              "VeltoException(The download is still running: its text is not there yet (wait for isDone).);"
              "VeltoException(The download is still running: its response headers are not there yet (wait for isDone).);"
              "0,0;"
              "NullReferenceException(WWW class has already been disposed.);"
              "NullReferenceException(WWW class has already been disposed.);"
              "still+works;[];8x8:3;False");
    // The placeholder of a download still running is no failed image.
    EXPECT_EQ(console.CountEntries("Could not load the image"), 0);
}

TEST_F(ScriptWebTest, AnAbandonedRequestIsReleasedOnTheMainThreadAfterItsFinalizer)
{
    RunQueuedMainThreadReleases();
    CallVoid("WebProbe", "Abandon");
    // The finalizer ran on the collector's thread: it only queued the release.
    EXPECT_EQ(GetQueuedMainThreadReleaseCount(), 1);
    EXPECT_EQ(GetActiveURLConnectionCount(), 1);
    EXPECT_EQ(RunQueuedMainThreadReleases(), 1);
    EXPECT_EQ(GetActiveURLConnectionCount(), 0) << "the download and its connection are gone";
}

TEST_F(ScriptWebTest, FileUrlsReachOnlyTheBundleAndTheSandboxAndScriptsSeeTheEnginesReason)
{
    testsupport::TempFolder elsewhere;
    std::ofstream(elsewhere / "secret.txt") << "not the game's";
    const std::string sandbox = *s_Bundle / "sandbox";
    fs::create_directories(sandbox);
    std::ofstream(sandbox + "/saved.txt") << "saved by the game";
    std::ofstream(*s_Bundle / "Data/shipped.txt") << "shipped with the game";
    fs::create_symlink(elsewhere / "secret.txt", sandbox + "/link-out.txt");
    // Inside the Data folder but no file: the main thread once blocked in the pipe's read for good.
    const std::string pipe = *s_Bundle / "Data/pipe";
    fs::remove(pipe);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    fs::create_directories(*s_Bundle / "Data/folder");
    fs::remove(*s_Bundle / "Data/zero");
    fs::create_symlink("/dev/zero", *s_Bundle / "Data/zero");
    // The shell names the bundle folder; this test started the player itself.
    const std::string shellBundle = HostFoundation::GetBundlePath();
    HostFoundation::SetBundlePath(s_Bundle->Path());

    struct Case
    {
        std::string url;
        std::string result;
    } cases[] = {
        {"file://" + sandbox + "/saved.txt", "null|saved by the game"},
        {"file://" + *s_Bundle / "Data/shipped.txt", "null|shipped with the game"},
        {"file://" + elsewhere / "secret.txt", kOutsideFileError},
        {"file://" + sandbox + "/link-out.txt", kOutsideFileError},
        {"file://" + pipe, kNotAFileError},
        {"file://" + *s_Bundle / "Data/folder", kNotAFileError},
        {"file://" + *s_Bundle / "Data/zero", kOutsideFileError},
    };
    std::string urls;
    std::string expected;
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        urls += (i > 0 ? "\n" : "") + cases[i].url;
        expected += (i > 0 ? ";" : "") + cases[i].result;
    }
    CallVoid("WebProbe", "SetFileUrls", {Text(urls)});
    EXPECT_EQ(RunRoutine("FileUrls"), expected);
    HostFoundation::SetBundlePath(shellBundle);
}

TEST_F(ScriptWebTest, ResponseHeaderTextIsReadLineByLine)
{
    struct Case
    {
        const char* text;
        const char* headers;
    } cases[] = {
        {"Content-Type: text/plain\nX-Mixed-Case: Value\n", "CONTENT-TYPE=[text/plain];X-MIXED-CASE=[Value]"},
        // The value is all that follows the first ": ", spaces and colons included.
        {"Key:  two spaces\r\nTime: 12:30: ok\r\n", "KEY=[ two spaces];TIME=[12:30: ok]"},
        // Lines without the separator are no headers.
        {"no separator\nKey:value\nGood: yes", "GOOD=[yes]"},
        // Only a first line may be a status line.
        {"HTTP/1.1 200 OK\nA: 1\nHTTP/1.1 x: y", "A=[1];HTTP/1.1 X=[y];STATUS=[HTTP/1.1 200 OK]"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CallText("WebProbe", "ParseHeaders", {Text(c.text)}), c.headers) << c.text;
    EXPECT_EQ(CallText("WebProbe", "ParseHeaders", {nullptr}), "ArgumentException(The response-header text is null.)");
}

TEST_F(ScriptWebTest, ACachedBundleComesFromTheCacheOnceTheServerIsGone)
{
    ScriptingConsoleCapture console;
    EXPECT_EQ(RunRoutine("CachedBundle"), "False|null|from the bundle|no bytes|True|False");
    EXPECT_EQ(console.CountEntries("WWWCached data can only be accessed using the assetBundle property!"), 1);
    EXPECT_EQ(RequestsFor("/files/scriptbundle.velto3d").size(), 1u);

    s_Server->Stop();
    EXPECT_EQ(RunRoutine("CachedBundle"), "True|null|from the bundle|no bytes|True|False");

    EXPECT_EQ(CallText("WebProbe", "CacheFigures"),
              "Shared:True:True;True,True,True,True;12960000,True,True,False,-1;False,False,False,False");
    EXPECT_EQ(console.CountEntries("Cache expiration may not be higher then 12960000"), 1);
    // Named caches are folders of the cache root: no name reaches past it.
    EXPECT_EQ(console.CountEntries("Refusing a path that leaves its folder: ../Shared"), 1);
    EXPECT_EQ(console.CountEntries("Refusing an absolute path where a relative one belongs: /tmp"), 1);
    EXPECT_EQ(console.CountEntries("'Shared/x' names no cache"), 1);
    const std::string url = s_Server->Url("/files/scriptbundle.velto3d");
    EXPECT_EQ(CallText("WebProbe", "CleanCache", {Text(url)}), "True,False,0");
}

/// What a script's texture of the image file holds as WebProbe.Describe
/// writes it: image_oracle's decode (libpng's and libjpeg's own readers, a
/// program apart from the engine) written to `pixels`, rows turned
/// bottom-first. PNGs load as
/// ARGB32 (5), JPEGs as RGB24 (3).
std::string OracleTexture(const std::string& image, bool jpeg, const std::string& pixels)
{
    const ChildProcessResult run = RunChildProcess({VELTO_IMAGE_ORACLE, "decode", image, pixels});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    int width = 0, height = 0;
    std::sscanf(run.output.c_str(), "%d %d", &width, &height);
    const std::string rgba = ReadFile(pixels);
    std::string bottomFirst;
    for (int row = height - 1; row >= 0; --row)
        bottomFirst += rgba.substr(static_cast<size_t>(row) * width * 4, static_cast<size_t>(width) * 4);
    return std::to_string(width) + "x" + std::to_string(height) + ":" + (jpeg ? "3" : "5") + ":" + Hex(bottomFirst);
}

/// The 8 x 8 question mark a texture holds when it has no image.
std::string ErrorTexture()
{
    const unsigned char* rgb = GetErrorImageRGB24();
    std::string rgba;
    for (int i = 0; i < 64; ++i)
        rgba += std::string(reinterpret_cast<const char*>(rgb + i * 3), 3) + '\xFF';
    return "8x8:3:" + Hex(rgba);
}

// A PNG, a JPEG and a text body, each downloaded slowly: while the transfer
// runs the texture is the placeholder (nothing reported); after, the
// texture and a script's own texture loaded from the download hold the
// image as the libraries decode it (the question mark for the text, with
// the loader's message each time), every read makes a new texture, the
// non-readable one refuses its pixels, and loading into null raises.
TEST_F(ScriptWebTest, DownloadedImagesBecomeTexturesAsTheLibrariesDecodeThem)
{
    const std::string png = std::string(VELTO_TEXTURE_FIXTURES) + "/palette_trns.png";
    const std::string jpeg = *s_Bundle / "photo.jpg";
    ASSERT_EQ(RunChildProcess({VELTO_IMAGE_ORACLE, "make-jpeg", jpeg}).exitCode, 0);
    s_Server->AddFile("picture.png", ReadFile(png));
    s_Server->AddFile("photo.jpg", ReadFile(jpeg));
    ScriptingConsoleCapture console;
    CallVoid("WebProbe", "SetQuery", {Text("picture.png,photo.jpg,greeting.txt")});
    const std::string result = RunRoutine("Images");
    CallVoid("WebProbe", "SetQuery", {Text("")});

    const std::string nonReadable = "VeltoException(Texture '' is not readable";
    const std::string nullTexture = "NullReferenceException()";
    std::vector<std::string> answers;
    std::stringstream split(result);
    for (std::string answer; std::getline(split, answer, ';');)
        answers.push_back(answer);
    ASSERT_EQ(answers.size(), 3u) << result << "\n" << console.Text();
    const std::string pixels = *s_Bundle / "oracle.rgba";
    const std::string expected[] = {OracleTexture(png, false, pixels), OracleTexture(jpeg, true, pixels),
                                    ErrorTexture()};
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        std::vector<std::string> fields;
        std::stringstream parts(answers[i]);
        for (std::string field; std::getline(parts, field, '|');)
            fields.push_back(field);
        ASSERT_EQ(fields.size(), 4u) << answers[i];
        EXPECT_EQ(fields[0], ErrorTexture()) << "the placeholder while it downloads";
        EXPECT_EQ(fields[1], expected[i]);
        EXPECT_EQ(fields[2], expected[i]) << "the script's texture, loaded from the download";
        EXPECT_EQ(fields[3].substr(0, 4), "new,");
        EXPECT_NE(fields[3].find(nonReadable), std::string::npos) << fields[3];
        EXPECT_EQ(fields[3].substr(fields[3].size() - nullTexture.size()), nullTexture) << fields[3];
    }
    // The text's two textures, its script texture and its non-readable one.
    EXPECT_EQ(console.CountEntries("Could not load the image: the data is neither a PNG nor a JPEG file"), 4);
    EXPECT_EQ(console.CountErrors(), 4);
}

TEST_F(ScriptWebTest, ALaterRunOfThePlayerLoadsTheCachedBundleWithTheServerStopped)
{
    EXPECT_EQ(RunRoutine("CachedBundle"), "False|null|from the bundle|no bytes|True|False");
    const std::string baseUrl = s_Server->Url("");
    s_Server->Stop();

    // A process of its own: only what the cache left on disk can answer.
    const ChildProcessResult later = RunChildProcess({ThisProgramPath(), kLaterRunOption, s_Bundle->Path(), baseUrl});
    ASSERT_EQ(later.exitCode, 0) << later.output;
    const size_t line = later.output.find(kLaterRunResult);
    ASSERT_NE(line, std::string::npos) << later.output;
    const size_t begin = line + std::string(kLaterRunResult).size();
    EXPECT_EQ(later.output.substr(begin, later.output.find('\n', begin) - begin),
              "True|null|from the bundle|no bytes|True|False")
        << later.output;
}

TEST_F(ScriptWebTest, EscapingAgreesWithPythonWhereTheEncodingsAgree)
{
    // Python escapes every byte but letters, digits and "_.-~", with upper-case
    // digits; ours escapes only what URLs and queries read as structure, with
    // lower-case digits. Where the escaped sets agree the texts equal Python's
    // with its escapes lower-cased.
    const std::vector<std::string> agreeing = {
        "plain",       "two words",   "a&b=c",          "100%",           "x+y",          "slash/colon:semi;",
        "quote\"'!#@", "<angle>?",    "back\\slash",    "caf\xC3\xA9",    "\xE2\x82\xAC 5", "\xF0\x9F\x8F\x94",
        "tab\there",   "line\nbreak", "tilde~dot.dash-under_", "",
    };
    nlohmann::json request = {{"quote", agreeing}};
    const nlohmann::json python = Oracle(request)["quote"];
    for (size_t i = 0; i < agreeing.size(); ++i)
    {
        std::string expected = python[i];
        for (size_t at = expected.find('%'); at != std::string::npos; at = expected.find('%', at + 1))
            for (size_t digit = at + 1; digit < at + 3 && digit < expected.size(); ++digit)
                expected[digit] = static_cast<char>(std::tolower(static_cast<unsigned char>(expected[digit])));
        EXPECT_EQ(CallText("WebProbe", "Escape", {Text(agreeing[i])}), expected) << agreeing[i];
    }
    // Where they differ: bytes Python escapes that may stand in a URL as they are.
    struct Own
    {
        const char* text;
        const char* escaped;
    } own[] = {{"$,()*", "$,()*"}, {"[a]{b}|c^`", "[a]{b}|c^`"}};
    for (const Own& o : own)
        EXPECT_EQ(CallText("WebProbe", "Escape", {Text(o.text)}), o.escaped);
}

TEST_F(ScriptWebTest, UnescapingAgreesWithPythonOnValidEscapesAndMarksInvalidOnes)
{
    const std::vector<std::string> agreeing = {
        "a+b", "%41%42", "%c3%a9", "%C3%A9", "%e2%82%ac+5", "100%25", "%2B+%2b", "%ff", "no+escape%20here",
    };
    const nlohmann::json python = Oracle({{"unquote", agreeing}})["unquote"];
    for (size_t i = 0; i < agreeing.size(); ++i)
        EXPECT_EQ(CallText("WebProbe", "UnEscape", {Text(agreeing[i])}), python[i].get<std::string>()) << agreeing[i];
    struct Own
    {
        const char* text;
        const char* unescaped;
    } own[] = {
        {"%zz", "?"},         // Python keeps an escape without hex digits; ours marks it
        {"%4g+", "? "},
        {"%4", "%4"},         // too close to the end: kept as it is
        {"a%", "a%"},
        {"%41%", "A%"},
        {"caf\xC3\xA9+x", "caf? x"},  // characters above 127 are '?' before decoding
    };
    for (const Own& o : own)
        EXPECT_EQ(CallText("WebProbe", "UnEscape", {Text(o.text)}), o.unescaped) << o.text;
    EXPECT_EQ(CallText("WebProbe", "EscapeEdges"), "null,,null,null,True, |no+escapes+here|%e9|\xC3\xA9");
}

TEST_F(ScriptWebTest, FormBodiesSwitchToMultipartWithTheFirstBinaryField)
{
    auto body = [](std::vector<std::string> fields, bool hex) {
        MonoArray* array = mono_array_new(mono_domain_get(), mono_get_string_class(), fields.size());
        for (size_t i = 0; i < fields.size(); ++i)
            mono_array_setref(array, i, Text(fields[i]));
        MonoBoolean asHex = hex;
        return CallText("WebProbe", "FormBody", {array, &asHex});
    };
    EXPECT_EQ(body({"a=1", "b=x y"}, false), "a=1&b=x+y|application/x-www-form-urlencoded");
    EXPECT_EQ(body({}, false), "|application/x-www-form-urlencoded");

    // One binary field turns the earlier text field into a part of its own.
    const std::string multipart = body({"a=1", "blob:4142:-:-"}, false);
    const std::string boundary = multipart.substr(multipart.find("boundary=\"") + 10, 40);
    const std::string expected = "\r\n--" + boundary +
                                 "\r\nContent-Type: text/plain; charset=\"utf-8\"\r\n"
                                 "Content-Disposition: form-data; name=\"a\"\r\n\r\n1"
                                 "\r\n--" + boundary +
                                 "\r\nContent-Type: application/octet-stream\r\n"
                                 "Content-Disposition: form-data; name=\"blob\"; filename=\"blob.dat\"\r\n\r\n";
    EXPECT_EQ(multipart.substr(0, expected.size()), expected);

    struct Case
    {
        const char* field;
        const char* disposition;
        const char* type;
    } cases[] = {
        // Exactly the signature is no PNG image; one byte more is.
        {"p:89504E470D0A1A0A:-:-", "name=\"p\"; filename=\"p.dat\"", "application/octet-stream"},
        {"p:89504E470D0A1A0A00:-:-", "name=\"p\"; filename=\"p.png\"", "image/png"},
        {"p:00:given.bin:text/csv", "name=\"p\"; filename=\"given.bin\"", "text/csv"},
        // Names outside printable ASCII are encoded words of the Q form.
        {"n\xC3\xA4me x:00:-:-", "name=\"=?utf-8?Q?n=C3=A4me_x?=\"; filename=\"=?utf-8?Q?n=C3=A4me_x.dat?=\"",
         "application/octet-stream"},
        {"=?odd:00:-:-", "name=\"=?utf-8?Q?=3D=3Fodd?=\"; filename=\"=?utf-8?Q?=3D=3Fodd.dat?=\"",
         "application/octet-stream"},
    };
    for (const Case& c : cases)
    {
        const std::string text = body({c.field}, false);
        EXPECT_NE(text.find(std::string("Content-Disposition: form-data; ") + c.disposition + "\r\n"),
                  std::string::npos)
            << c.field << "\n" << text;
        EXPECT_NE(text.find(std::string("Content-Type: ") + c.type + "\r\n"), std::string::npos) << c.field;
    }
    // The field's bytes stand unchanged between the part's headers and the closing boundary.
    const std::string hex = body({"b:000D0A0AFF:-:-"}, true);
    const std::string hexBody = hex.substr(0, hex.find('|'));
    const std::string hexBoundary = hex.substr(hex.find("boundary=\"") + 10, 40);
    EXPECT_NE(hexBody.find(Hex("\r\n\r\n") + "000D0A0AFF" + Hex("\r\n--" + hexBoundary + "--\r\n")), std::string::npos);
    EXPECT_EQ(hexBody.size() - hexBody.rfind("000D0A0AFF"), 10 + 2 * 48u) << "nothing after the closing boundary";
}

TEST_F(ScriptWebTest, BoundariesAreFreshPerFormAndFollowTheEngineSeed)
{
    const std::string result = CallText("WebProbe", "Boundaries");
    ASSERT_EQ(result.substr(0, 13), "True,True,40,") << result;
    for (char c : result.substr(13))
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << result;
    EXPECT_EQ(CallText("WebProbe", "FormFailures"),
              "ArgumentNullException(String reference not set to an instance of a String.\nParameter name: s);"
              "NullReferenceException(Object reference not set to an instance of an object);0;"
              "NullReferenceException(Object reference not set to an instance of an object);True;"
              "ArgumentNullException(String reference not set to an instance of a String.\nParameter name: s)");
}
} // namespace

int main(int argc, char** argv)
{
    InitializeEngineCore();
    // Downloads become textures through the rendering bindings.
    InitializeTextures();
    InitializeRenderBindings();
    if (argc == 4 && std::string(argv[1]) == kLaterRunOption)
        return ScriptWebTest::RunLaterPlayer(argv[2], argv[3]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
