// The hardware statistics report: the form's encoding and hash, and the
// report itself, which sends nothing unless it is turned on and then only
// once, to the configured address (a loopback server here).

#include "Classes/Velto/tests/WWWTestSupport.h"
#include "Host/Foundation/HostFoundation.h"
#include "Host/UIKit/BundleInfo.h"
#include "Runtime/core/utilities/CommandLine.h"
#include "Runtime/core/utilities/WordUtility.h"
#include "Runtime/objects/streaming/WWW.h"
#include "Runtime/platform/ios/device/DeviceIdentification.h"
#include "Runtime/platform/ios/media/HardwareStatistics.h"
#include "Runtime/platform/ios/media/PlatformURLServices.h"
#include "Runtime/platform/ios/prefs/PlayerPrefs.h"
#include "Runtime/player/managers/BuildSettings.h"
#include "Runtime/player/managers/PlayerSettings.h"
#include "Runtime/platform/ios/media/tests/ManagerInSlot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace
{
// The strings are compared whole, so the lower case of the hex digits counts. A two-byte UTF-8
// letter is encoded byte by byte, the third case holds the 16 reserved characters, and the fifth
// holds punctuation that must pass unchanged.
TEST(HardwareReportForm, ValuesAreFormEncoded)
{
    const struct
    {
        std::string text;
        std::string encoded;
    } cases[] = {
        {"a b&c", "a+b%26c"},
        {"\xc3\xa9", "%c3%a9"},
        {"@&;:<>=?\"'/\\!#%+", "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b"},
        {"tab\there\x7f", "tab%09here%7f"},
        {"Mesa-3.2_(x)~*,", "Mesa-3.2_(x)~*,"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodeFormValue(c.text), c.encoded) << c.text;
}

// In the first case the driver text is found at position 14, so the version is cut to its first 13
// characters, which drops the space too. "xMesa" has it at position 1 and stays whole, as does a
// version that begins with the driver text. An empty driver text cuts nothing.
TEST(HardwareReportForm, TheDriverTextLeavesTheVersionOnlyAfterItsStart)
{
    const struct
    {
        const char* version;
        const char* driver;
        const char* cleaned;
    } cases[] = {
        {"OpenGL ES 3.2 Mesa 22.3.6", "Mesa 22.3.6", "OpenGL ES 3.2"},
        {"2.0 IMG-1.5", "IMG-1.5", "2.0"},
        {"Mesa 22.3.6 build", "Mesa 22.3.6", "Mesa 22.3.6 build"},
        {"xMesa", "Mesa", "xMesa"},
        {"OpenGL ES 2.0", "Apple A7", "OpenGL ES 2.0"},
        {"OpenGL ES 2.0", "", "OpenGL ES 2.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CleanGraphicsVersion(c.version, c.driver), c.cleaned) << c.version << " / " << c.driver;
}

// The same description is carried from check to check, so the bits add up: 0x8c0 is there without
// any capability, the depth texture adds 0x1000000 and the shadow comparison adds 0x2000000.
TEST(HardwareReportForm, FlagsCarryTheFixedBitsAndTheTwoCapabilities)
{
    HardwareReportGraphics graphics;
    EXPECT_EQ(HardwareReportFlags(graphics), 0x8c0);
    graphics.hasDepthTexture = true;
    EXPECT_EQ(HardwareReportFlags(graphics), 0x10008c0);
    graphics.hasShadowComparison = true;
    EXPECT_EQ(HardwareReportFlags(graphics), 0x30008c0);
}

// The first case passes a valid pointer with length 0, which must succeed; only the null pointer
// with length 3 at the end is refused, and that refusal has to reach the log.
TEST(HardwareReportForm, MD5GivesTheKnownDigestsAndRefusesMissingData)
{
    const struct
    {
        const char* text;
        const char* hex;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
    };
    for (const auto& c : cases)
    {
        uint8_t digest[16];
        ASSERT_TRUE(ComputeMD5(reinterpret_cast<const uint8_t*>(c.text), std::strlen(c.text), digest));
        EXPECT_EQ(BytesToHex(digest, 16), c.hex) << c.text;
    }
    uint8_t digest[16];
    LogCapture capture;
    EXPECT_FALSE(ComputeMD5(nullptr, 3, digest));
    EXPECT_FALSE(capture.Entries().empty());
}

// The short values make each field easy to find in the result. The version "1.0 d" loses its
// driver text before it goes into either the form or the hash, the spaces of the screen size
// become "+", and flags=2240 is 0x8c0 in decimal, the word without capabilities. The hash takes
// its parts in another order than the form: the identifier comes straight after the salt.
TEST(HardwareReportForm, TheFormListsTheFieldsInOrderWithTheSaltedHash)
{
    HardwareReportValues values;
    values.os = "o";
    values.cpu = "c";
    values.graphics.renderer = "r";
    values.graphics.vendor = "v";
    values.graphics.version = "1.0 d";
    values.graphics.driver = "d";
    values.graphics.videoMemoryMB = 256;
    values.cpuCount = 2;
    values.ram = 1024;
    values.screen = "640 x 1136";
    values.platform = 8;
    values.appId = "com.example.game";
    values.uuid = "u";
    values.model = "iPhone6,1";
    values.engineVersion = "4.6.1";
    values.build = "1.2";
    // md5("S" + "u" + "o" + "c" + "r" + "v" + "1.0")
    EXPECT_EQ(BuildHardwareStatisticsForm(values, "S"),
              "os=o&cpu=c&gfxname=r&gfxvendor=v&gfxversion=1.0&gfxdriver=d&cpucount=2&ram=1024&vram=256"
              "&screen=640+x+1136&platform=8&flags=2240&hash=bbc5f5bde98a4774a0ed5d77cfd7f6e9"
              "&appId=com.example.game&uuid=u&model=iPhone6,1&velto=4.6.1&build=1.2");
}

// Pins the length the header states for the salt, and that settings made in code start with both
// the switch off and no address.
TEST(HardwareReportForm, TheDefaultSaltIsTwentyEightCharactersAndTheReportIsOff)
{
    EXPECT_EQ(std::strlen(kDefaultHardwareStatisticsSalt), 28u);
    const HardwareStatisticsSettings defaults;
    EXPECT_FALSE(defaults.enabled);
    EXPECT_TRUE(defaults.url.empty());
}

// Gives each test an empty preference store, default settings, a command line without options and
// a running loopback server. The two managers go into their slots when the fixture is constructed,
// before SetUp, and the earlier ones return when it is destroyed, after TearDown.
class HardwareReportSend : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ParseCommandLine(1, kProgramOnly);
        // A "StatsDone" left by an earlier test would stop the report before the condition under
        // test is reached.
        PlayerPrefs::DeleteAll();
        SetHardwareStatisticsSettings(HardwareStatisticsSettings());
        ASSERT_TRUE(server.Start());
    }
    void TearDown() override
    {
        // TearDown runs before the members are destroyed, so the request is released while the
        // server still exists. The settings and the command line are process-wide and must not
        // leak into the next test.
        ReleaseHardwareStatisticsReport(&holder);
        SetHardwareStatisticsSettings(HardwareStatisticsSettings());
        ParseCommandLine(1, kProgramOnly);
    }
    // Settings with which a report would go out; the tests then change one part of them.
    HardwareStatisticsSettings Enabled() const
    {
        HardwareStatisticsSettings settings;
        settings.enabled = true;
        settings.url = server.Url("/echo");
        return settings;
    }

    // The closing null ends the list for code that walks it and is not part of the count of 1
    // passed to ParseCommandLine.
    static constexpr const char* kProgramOnly[] = {"player", nullptr};
    ManagerInSlot<PlayerSettings> player{kPlayerSettingsSlot};
    ManagerInSlot<BuildSettings> build{kBuildSettingsSlot};
    LoopbackServer server;
    WWW* holder = nullptr;
};

// Each row breaks one condition and leaves the others fulfilled, so a failing row points at the
// check that is missing. The rows can share one preference store because none of them may set
// "StatsDone".
TEST_F(HardwareReportSend, NothingIsSentAndThePreferenceStaysUntouchedUnlessEverythingAllowsIt)
{
    static const char* const kBatchmode[] = {"player", "-batchmode", nullptr};
    static const char* const kAutomated[] = {"player", "-AUTOMATED", nullptr};
    const struct
    {
        const char* name;
        bool enabled;
        bool withURL;
        bool playerAllows;
        const char* const* commandLine;
    } cases[] = {
        {"off by default", false, true, true, kProgramOnly},
        {"no address", true, false, true, kProgramOnly},
        {"player settings forbid", true, true, false, kProgramOnly},
        {"batch mode", true, true, true, kBatchmode},
        {"automated", true, true, true, kAutomated},
    };
    for (const auto& c : cases)
    {
        HardwareStatisticsSettings settings = Enabled();
        settings.enabled = c.enabled;
        if (!c.withURL)
            settings.url.clear();
        SetHardwareStatisticsSettings(settings);
        player->enableHWStatistics = c.playerAllows;
        // Counts the arguments up to the closing null: 1 for the program alone, 2 with an option.
        int argc = 0;
        while (c.commandLine[argc] != nullptr)
            ++argc;
        ParseCommandLine(argc, c.commandLine);

        SendHardwareStatisticsReport(&holder);
        EXPECT_EQ(holder, nullptr) << c.name;
        // Asks for the key and not its value: a stored false would already be a change.
        EXPECT_FALSE(PlayerPrefs::HasKey("StatsDone")) << c.name;
    }
    // The engine gets one frame before the server is asked, so that the check does not come ahead
    // of work done per frame.
    RunFrame();
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(HardwareReportSend, APlainAddressOffThisMachineIsRefused)
{
    // The loopback test reads the address, not the name: a host name that
    // starts like one, or "localhost", may lead anywhere.
    for (const char* address : {"http://velto.example/HWStats.cgi", "ftp://velto.example/HWStats.cgi", "not a url",
                                "http://127.example.com/HWStats.cgi", "http://127.0.0.1.example.com/HWStats.cgi",
                                "http://localhost/HWStats.cgi", "http://127.1/HWStats.cgi",
                                "http://[::ffff:10.0.0.1]/HWStats.cgi", "http://[::2]/HWStats.cgi",
                                "http://128.0.0.1/HWStats.cgi"})
    {
        SCOPED_TRACE(address);
        HardwareStatisticsSettings settings = Enabled();
        settings.url = address;
        SetHardwareStatisticsSettings(settings);
        LogCapture capture;
        SendHardwareStatisticsReport(&holder);
        EXPECT_EQ(holder, nullptr);
        // A refused address must not use up the single report: with the preference unset, a later
        // start with a usable address can still send.
        EXPECT_FALSE(PlayerPrefs::HasKey("StatsDone"));
        EXPECT_EQ(capture.Count("is not an https address; nothing is sent"), 1);
    }
}

TEST_F(HardwareReportSend, PlainHttpIsTakenForLoopbackAddressesOnly)
{
    for (const char* address : {"http://127.0.0.1:1/HWStats.cgi", "http://127.200.3.4:1/HWStats.cgi",
                                "http://[::1]:1/HWStats.cgi", "http://[::ffff:127.0.0.1]:1/HWStats.cgi"})
    {
        SCOPED_TRACE(address);
        // An accepted address sets "StatsDone", so without this the second round would send
        // nothing.
        PlayerPrefs::DeleteAll();
        HardwareStatisticsSettings settings = Enabled();
        settings.url = address;
        SetHardwareStatisticsSettings(settings);
        LogCapture capture;
        SendHardwareStatisticsReport(&holder);
        EXPECT_NE(holder, nullptr);
        EXPECT_EQ(capture.Count("is not an https address"), 0);
        // Empties the holder, so that the next round's check for a request cannot be met by this
        // one's.
        ReleaseHardwareStatisticsReport(&holder);
    }
}

TEST_F(HardwareReportSend, WhenOnItPostsTheFormOnceToTheConfiguredAddress)
{
    SetHardwareStatisticsSettings(Enabled());
    // Set before sending, because the form is built from the managers' values at that moment; it
    // returns below as build=2.5.
    build->m_Version = "2.5";
    SendHardwareStatisticsReport(&holder);
    ASSERT_NE(holder, nullptr);
    // Read before any frame has run.
    EXPECT_EQ(PlayerPrefs::GetString("StatsDone"), "yes") << "marked before anything is sent";
    // A plain copy of the holder's pointer, valid only until the release below; the answer is read
    // from it before that.
    WWW* report = holder;
    ASSERT_TRUE(RunFramesUntil([report] { return report->IsDownloadDone(); }));

    const std::vector<nlohmann::json> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["method"], "POST");
    EXPECT_EQ(requests[0]["path"], "/echo");
    EXPECT_EQ(requests[0]["headers"]["Content-Type"], "application/x-www-form-urlencoded");
    // The answer of /echo is the posted body, which shows what the server received.
    const std::string echoed(reinterpret_cast<const char*>(report->GetData()), report->GetSize());
    // The expected form is gathered a second time with the same functions, so it could not reveal
    // a field both get wrong. The searches below check three fields by themselves for that reason.
    EXPECT_EQ(echoed, BuildHardwareStatisticsForm(GatherHardwareReportValues(), kDefaultHardwareStatisticsSalt));
    EXPECT_NE(echoed.find(std::string("&uuid=") + GetDeviceUniqueIdentifier() + "&"), std::string::npos) << echoed;
    EXPECT_NE(echoed.find("&platform=8&"), std::string::npos) << echoed;
    EXPECT_NE(echoed.find("&build=2.5"), std::string::npos) << echoed;

    ReleaseHardwareStatisticsReport(&holder);
    EXPECT_EQ(holder, nullptr);
    // A later start of the program sends nothing.
    SendHardwareStatisticsReport(&holder);
    EXPECT_EQ(holder, nullptr);
    RunFrame();
    EXPECT_EQ(server.Requests().size(), 1u);
}

// A wrong type costs only its own key: in the third row the text "yes" leaves the switch off, yet
// the address and the salt beside it are taken. In the last row the entry itself is no dictionary,
// so all defaults stay.
TEST(HardwareReportSettings, TheBundleDictionaryConfiguresTheReportAndWrongTypesAreReported)
{
    const std::string bundle = WWWTestFolder() + "/bundle";
    std::filesystem::create_directories(bundle);
    HostFoundation::SetBundlePath(bundle);
    const struct
    {
        const char* info;
        bool enabled;
        const char* url;
        const char* salt;
        bool reported;
    } cases[] = {
        {"{}", false, "", kDefaultHardwareStatisticsSalt, false},
        {R"({"VeltoHardwareStatistics": {"enabled": true, "url": "http://127.0.0.1:1/HWStats.cgi"}})", true,
         "http://127.0.0.1:1/HWStats.cgi", kDefaultHardwareStatisticsSalt, false},
        {R"({"VeltoHardwareStatistics": {"enabled": "yes", "url": "http://127.0.0.1:1/", "salt": "s"}})", false,
         "http://127.0.0.1:1/", "s", true},
        {R"({"VeltoHardwareStatistics": true})", false, "", kDefaultHardwareStatisticsSalt, true},
    };
    for (const auto& c : cases)
    {
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before it is reloaded.
        std::ofstream(bundle + "/Info.json") << c.info;
        HostUIKit::ReloadBundleInfo();
        // Missing keys leave the settings as they are, so values from the row before would
        // otherwise show through.
        SetHardwareStatisticsSettings(HardwareStatisticsSettings());
        LogCapture capture;
        LoadHardwareStatisticsSettingsFromBundle();
        const HardwareStatisticsSettings& settings = GetHardwareStatisticsSettings();
        EXPECT_EQ(settings.enabled, c.enabled) << c.info;
        EXPECT_EQ(settings.url, c.url) << c.info;
        EXPECT_EQ(settings.salt, c.salt) << c.info;
        EXPECT_EQ(!capture.Entries().empty(), c.reported) << c.info;
    }
    // This test has no fixture to restore the process-wide settings, so it does so itself.
    SetHardwareStatisticsSettings(HardwareStatisticsSettings());
}
} // namespace
