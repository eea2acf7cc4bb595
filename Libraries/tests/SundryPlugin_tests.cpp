// The utility plug-in through its entry points: what each scenario answer
// sends to "SundryManager", which lines are refused, the filed mail and the
// text results the binding frees.
#include "Host/Foundation/HostFoundation.h"
#include "Host/Foundation/PreferredLanguages.h"
#include "Host/Scenario/ScenarioServices.h"
#include "Host/UserNotifications/NotificationScheduler.h"
#include "Libraries/SundryEntryPoints.h"
#include "Libraries/SundryPlugin.h"
#include "Libraries/tests/PluginTestSupport.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Filled by RecordSundry and emptied by SetUp. Tests also clear it midway, to look at one step's
// messages alone.
std::vector<std::string> g_SundrySent;

void RecordSundry(const char* objectName, const char* methodName, const char* message)
{
    g_SundrySent.push_back(std::string(objectName) + "." + methodName + "(" + message + ")");
}

// Takes over a text result: copies it, then frees the C allocation, so the pointer must not be
// used afterwards. Null becomes "<null>", which keeps it distinct from an empty text, and free
// accepts null.
std::string TakeText(char* text)
{
    std::string copy = text != nullptr ? text : "<null>";
    std::free(text);
    return copy;
}

// The unnamed stream is closed when the statement ends, so the file is complete on return. The
// string carries its own length, so zero bytes are written too.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

class SundryPluginTest : public ::testing::Test
{
protected:
    // Gives the test its own sandbox and a freshly reset plug-in before attaching the recorder.
    // The old root is kept because the setting is shared by the whole process.
    void SetUp() override
    {
        m_OldRoot = HostFoundation::GetSandboxRoot();
        HostFoundation::SetSandboxRoot(m_Temp / "sandbox");
        SundryPlugin::ResetForTests();
        SundryPlugin::SetMessageSink(&RecordSundry);
        RegisterSundryScenarioService();
        g_SundrySent.clear();
    }
    // The recorder is detached before the reset, so nothing the reset may send lands in the list.
    void TearDown() override
    {
        SundryPlugin::SetMessageSink(nullptr);
        SundryPlugin::ResetForTests();
        HostFoundation::SetSandboxRoot(m_OldRoot);
    }
    static bool Line(std::vector<std::string> words, std::string& error)
    {
        return HostScenario::FireScenarioService("sundry", words, error);
    }

    testsupport::TempFolder m_Temp;
    std::string m_OldRoot;
};

// One row of the table below: call sets the stage, line is the scenario's answer to it, and the
// remaining fields are what must come of it.
struct SundryAnswerCase
{
    const char* name;
    std::function<void()> call;
    std::vector<std::string> line;
    bool accepted;
    std::vector<std::string> sent;
    // Accepted rows leave this out, which makes them demand that no error text was written.
    const char* error = "";
};

TEST_F(SundryPluginTest, ScenarioLinesAnswerWhatIsOnScreen)
{
    // In the "album failure" row the message comes from the call and not from the line: saving a
    // missing file fails at once with its own reason, and the "Full." line is accepted afterwards
    // without sending anything.
    const std::vector<SundryAnswerCase> cases = {
        {"click", [] { _sundryShowAlertWithTitleMessageAndButtons("T", "M", "[\"OK\",\"Later\"]"); },
         {"click", "Later"}, true, {"SundryManager.alertViewClickedButton(Later)"}},
        {"click of no such button", [] { _sundryShowAlertWithTitleMessageAndButtons("T", "M", "[\"OK\"]"); },
         {"click", "Later"}, false, {}, "no alert on screen has a button \"Later\""},
        {"click without an alert", [] {}, {"click", "OK"}, false, {}, "no alert on screen has a button \"OK\""},
        {"one field", [] { _sundryShowPromptWithOneField("T", "M", "P", 1); }, {"enter", "a b"}, true,
         {"SundryManager.alertPromptEnteredText(a b)"}},
        {"two fields", [] { _sundryShowPromptWithTwoFields("T", "M", "P", "Q", 0); }, {"enter2", "u", "p w"}, true,
         {"SundryManager.alertPromptEnteredText(u|||p w)"}},
        {"one text for two fields", [] { _sundryShowPromptWithTwoFields("T", "M", "P", "Q", 0); }, {"enter", "u"},
         false, {}, "the prompt on screen has 2 fields"},
        {"cancel", [] { _sundryShowPromptWithOneField("T", "M", "P", 1); }, {"cancel"}, true,
         {"SundryManager.alertPromptCancelled()"}},
        {"cancel without a prompt", [] {}, {"cancel"}, false, {}, "no prompt is on screen"},
        {"mail", [] { _sundryShowMailComposer("a@b.invalid", "S", "B", 0); }, {"mail", "Sent"}, true,
         {"SundryManager.mailComposerFinishedWithResult(Sent)", "SundryManager.dismissingViewController()"}},
        {"sms", [] { _sundryShowSMSComposer("[]", "B"); }, {"sms", "Cancelled"}, true,
         {"SundryManager.smsComposerFinishedWithResult(Cancelled)", "SundryManager.dismissingViewController()"}},
        {"mail without a composer", [] {}, {"mail", "Sent"}, false, {}, "no mail composer is on screen"},
        {"photo cancelled", [] { _sundryPromptForPhoto(300, 2, 0.8f, 0); }, {"photo-cancel"}, true,
         {"SundryManager.imagePickerDidCancel()"}},
        {"photo without a picker", [] {}, {"photo-cancel"}, false, {}, "no photo picker is on screen"},
        {"album failure", [] { _sundrySaveImageToPhotoAlbum("/none"); }, {"album-fail", "Full."}, true,
         {"SundryManager.saveImageToPhotoAlbumFailed(No image exists at /none.)"}},
        {"unknown verb", [] {}, {"shake"}, false, {}, "unknown utility plug-in verb 'shake'"},
        {"missing word", [] {}, {"mail"}, false, {}, "usage: service sundry mail RESULT"},
    };
    for (const SundryAnswerCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Without this reset an alert or prompt left open by one row could answer the next, and
        // the rows that expect an empty screen would depend on their order.
        SundryPlugin::ResetForTests();
        g_SundrySent.clear();
        c.call();
        // Declared afresh for each row, so that a refusal's text cannot leak into a later accepted
        // row.
        std::string error;
        EXPECT_EQ(Line(c.line, error), c.accepted);
        EXPECT_EQ(error, c.error);
        // The list covers the call as well as the line, so a refused line also proves that nothing
        // was sent.
        EXPECT_EQ(g_SundrySent, c.sent);
    }
}

TEST_F(SundryPluginTest, ATextMessageIsLoggedWithoutItsRecipients)
{
    testsupport::LogCapture log;
    // The log gives the number of recipients and the length of the text, here 2 and 5 for "Hello",
    // without the phone numbers.
    _sundryShowSMSComposer("[\"+15550100\",\"+15550101\"]", "Hello");
    EXPECT_TRUE(log.Contains("text message to 2 recipient(s) of 5 bytes")) << log.Count();
    EXPECT_FALSE(log.Contains("5550100"));
    // Text that is not a JSON list counts as no recipients, and the message is still logged.
    _sundryShowSMSComposer("not a list", "");
    EXPECT_TRUE(log.Contains("text message to 0 recipient(s) of 0 bytes"));
}

TEST_F(SundryPluginTest, PickedPhotosAlbumAndRegistrationAnswer)
{
    WriteBytes(m_Temp / "photo.jpg", "\xFF\xD8\xFF\xD9");
    // Three letters are no real image, yet the saves below succeed, so they need the file to exist
    // but not to decode.
    WriteBytes(m_Temp / "image.png", "png");
    std::string error;
    // The first argument is the limit: two photos are taken and the third line is refused.
    _sundryPromptForMultiplePhotos(2, 100, 0.5f);
    ASSERT_TRUE(Line({"photo", m_Temp / "photo.jpg"}, error)) << error;
    ASSERT_TRUE(Line({"photo", m_Temp / "photo.jpg"}, error)) << error;
    EXPECT_FALSE(Line({"photo", m_Temp / "photo.jpg"}, error));
    const std::string documents =
        HostFoundation::SearchPathForDirectory(HostFoundation::SearchPathDirectory::Documents);
    ASSERT_EQ(g_SundrySent.size(), 2u);
    // Picked photos are numbered in the order they arrive, so the second lands in Documents as
    // picked-2.jpg although both lines named the same source.
    EXPECT_EQ(g_SundrySent[1], "SundryManager.imageSavedToDocuments(" + documents + "/picked-2.jpg)");
    EXPECT_TRUE(std::filesystem::exists(documents + "/picked-2.jpg"));

    g_SundrySent.clear();
    _sundrySaveImageToPhotoAlbum((m_Temp / "image.png").c_str());
    // Arms a failure for the next save only. The three saves around it therefore answer success,
    // failure, success.
    ASSERT_TRUE(Line({"album-fail", "The album is full."}, error));
    _sundrySaveImageToPhotoAlbum((m_Temp / "image.png").c_str());
    _sundrySaveImageToPhotoAlbum((m_Temp / "image.png").c_str());
    EXPECT_EQ(g_SundrySent, (std::vector<std::string>{"SundryManager.saveImageToPhotoAlbumSucceeded()",
                                                      "SundryManager.saveImageToPhotoAlbumFailed(The album is full.)",
                                                      "SundryManager.saveImageToPhotoAlbumSucceeded()"}));

    g_SundrySent.clear();
    // The token is two lowercase hex digits per byte, hence the doubled length and the search for
    // any other character.
    const std::string token = SundryPlugin::HexToken(HostUserNotifications::NotificationScheduler::MadeUpDeviceToken());
    EXPECT_EQ(token.size(), 2 * HostUserNotifications::NotificationScheduler::MadeUpDeviceToken().size());
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
    _sundryRegisterForRemoteNotifications(7);
    EXPECT_EQ(_sundryGetEnabledRemoteNotificationTypes(), 7);
    // As with the album, the failure applies to the next registration. It also clears the types
    // that were enabled, so 7 turns into 0.
    ASSERT_TRUE(Line({"push-fail", "No network."}, error));
    _sundryRegisterForRemoteNotifications(7);
    EXPECT_EQ(_sundryGetEnabledRemoteNotificationTypes(), 0);
    EXPECT_EQ(g_SundrySent, (std::vector<std::string>{"SundryManager.remoteRegistrationDidSucceed(" + token + ")",
                                                      "SundryManager.remoteRegistrationDidFail(No network.)"}));
}

TEST_F(SundryPluginTest, MailIsFiledInTheOutboxWithItsAttachment)
{
    const uint8_t bytes[] = {0x89, 'P', 'N', 'G', 0};
    // The attachment name tries to climb two folders up. The length is passed separately, so the
    // closing zero byte belongs to the attachment and all 5 bytes must arrive.
    _sundryShowMailComposerWithRawAttachment(bytes, 5, "image/png", "../../escape.png", "a@b.invalid", "Subject é",
                                             "Body", 1);
    const std::filesystem::path outbox =
        std::filesystem::path(HostFoundation::SearchPathForDirectory(HostFoundation::SearchPathDirectory::Library)) /
        "Outbox";
    std::ifstream in(outbox / "mail-1.json");
    const nlohmann::json mail = nlohmann::json::parse(in);
    EXPECT_EQ(mail["to"], "a@b.invalid");
    EXPECT_EQ(mail["subject"], "Subject é");
    EXPECT_EQ(mail["isHTML"], true);
    // The folders are stripped from the given name and the mail's own name is put in front, so
    // attachments of different mails do not overwrite each other.
    EXPECT_EQ(mail["attachment"]["file"], "mail-1-escape.png");
    EXPECT_EQ(mail["attachment"]["bytes"], 5);
    EXPECT_EQ(std::filesystem::file_size(outbox / "mail-1-escape.png"), 5u);
    // Two levels above the Outbox is where "../../escape.png" would have landed, so that spot is
    // checked directly.
    EXPECT_FALSE(std::filesystem::exists(outbox.parent_path().parent_path() / "escape.png"));
}

TEST_F(SundryPluginTest, ARegistrationIsFiledWithItsCredentialsAndANotificationIsDelivered)
{
    // The credentials are set first because registering is what writes the record. The quotes
    // inside the secret show that the text is escaped properly on its way into the JSON file.
    _sundrySetUrbanAirshipCredentials("key 1", "secret \"2\"", nullptr);
    _sundryRegisterForRemoteNotifications(7);
    std::ifstream in(
        std::filesystem::path(HostFoundation::SearchPathForDirectory(HostFoundation::SearchPathDirectory::Library)) /
        "Push" / "registration.json");
    const nlohmann::json record = nlohmann::json::parse(in);
    EXPECT_EQ(record["appKey"], "key 1");
    EXPECT_EQ(record["appSecret"], "secret \"2\"");
    EXPECT_EQ(record["types"], 7);

    g_SundrySent.clear();
    std::string error;
    EXPECT_TRUE(Line({"remote", R"({"aps":{"alert":"hi"}})"}, error)) << error;
    // This is valid JSON but a list, while the next payload does not parse at all. Both are
    // refused, and neither reaches the game.
    EXPECT_FALSE(Line({"remote", "[1]"}, error));
    EXPECT_FALSE(Line({"remote", "{cut"}, error));
    EXPECT_EQ(error, "a remote notification's payload must be a JSON object");
    // The payload arrives exactly as the line gave it, and the single entry shows that the refused
    // lines sent nothing.
    EXPECT_EQ(g_SundrySent, (std::vector<std::string>{R"(SundryManager.remoteNotificationWasReceived({"aps":{"alert":"hi"}}))"}));
}

TEST_F(SundryPluginTest, TextAnswersAndImageSizes)
{
    // Overrides the language list for the whole process. The language code is the part before the
    // dash, so "pt-BR" gives "pt", and an unknown key gives null.
    HostFoundation::SetPreferredLanguagesOverride(std::vector<std::string>{"pt-BR", "en"});
    EXPECT_EQ(TakeText(_sundryGetCurrentLanguage()), "pt-BR");
    EXPECT_EQ(TakeText(_sundryLocaleObjectForKey(1, "languageCode")), "pt");
    EXPECT_EQ(TakeText(_sundryLocaleObjectForKey(1, "no such key")), "<null>");
    // An empty list means no preferred language at all, which is not the same as lifting the
    // override with nullopt below.
    HostFoundation::SetPreferredLanguagesOverride(std::vector<std::string>{});
    EXPECT_EQ(TakeText(_sundryGetCurrentLanguage()), "<null>");
    HostFoundation::SetPreferredLanguagesOverride(std::nullopt);
    EXPECT_EQ(TakeText(_sundryGetLocalizedString("key", "Default")), "Default");
    EXPECT_EQ(TakeText(_sundryGetContacts(0, 10)), "[]");
    EXPECT_EQ(_sundryApplicationCanOpenUrl("https://example.invalid/"), 1);
    EXPECT_EQ(_sundryApplicationCanOpenUrl("not a url"), 0);
    // A null address is answered with 0, like text that is no URL.
    EXPECT_EQ(_sundryApplicationCanOpenUrl(nullptr), 0);
    _sundrySetBadgeCount(4);
    EXPECT_EQ(_sundryGetBadgeCount(), 4);
    _sundrySetBadgeCount(0);

    // A PNG's header, and a JPEG whose frame header follows an APP0 segment.
    const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x02\x80\0\0\x01\xe0", 24);
    // The length is passed explicitly because the literal contains zero bytes, and the first of
    // them would otherwise end the string.
    const std::string jpeg = std::string("\xFF\xD8\xFF\xE0\0\x04\0\0\xFF\xC0\0\x0b\x08\x00\x30\x00\x40\x01", 18);
    WriteBytes(m_Temp / "a.png", png);
    WriteBytes(m_Temp / "a.jpg", jpeg);
    // The first 10 of the 18 bytes end before the picture's size is given, so there is nothing to
    // report.
    WriteBytes(m_Temp / "cut.jpg", jpeg.substr(0, 10));
    WriteBytes(m_Temp / "text.txt", "640,480");
    // A file that is cut short, is no image or does not exist gives "0,0". The text file holds the
    // words "640,480", so its answer shows that contents are not simply passed back.
    const std::vector<std::pair<std::string, std::string>> sizes = {
        {"a.png", "640,480"}, {"a.jpg", "64,48"}, {"cut.jpg", "0,0"}, {"text.txt", "0,0"}, {"none.png", "0,0"}};
    for (const auto& [file, size] : sizes)
        EXPECT_EQ(TakeText(_sundryGetImageSize((m_Temp / file).c_str())), size) << file;
}

// A file that cannot be opened reads as an empty string. The refused cases below use this for
// none.png, whose content is empty before and after.
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// ffmpeg's reading of an image as rgb24, top row first.
std::string DecodedPixels(const std::filesystem::path& path)
{
    // The output is bare pixels at three bytes each, so its length alone tells whether the picture
    // has the expected area.
    return CommandOutput(std::string(VELTO_FFMPEG_TOOL) + " -v error -i '" + path.string() +
                         "' -f rawvideo -pix_fmt rgb24 -");
}

TEST_F(SundryPluginTest, ResizingScalesAPngOrAJpegInPlace)
{
    // A 4 x 4 PNG of four flat quadrants (libpng writes it): red, green on
    // the top row, blue, white below.
    const uint8_t quadrants[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    std::vector<uint8_t> rgba(4 * 4 * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            // Halving both coordinates picks the quadrant: x = 3, y = 1 gives 0 * 2 + 1 = 1,
            // green, and x = 1, y = 2 gives 1 * 2 + 0 = 2, blue.
            const uint8_t* colour = quadrants[(y / 2) * 2 + x / 2];
            uint8_t* pixel = &rgba[(y * 4 + x) * 4];
            std::copy_n(colour, 3, pixel);
            pixel[3] = 255;
        }
    // libpng's simplified interface needs the structure zeroed and the version filled in before
    // the first call. The zero row stride passed when writing means tightly packed rows, top row
    // first.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 4;
    image.height = 4;
    image.format = PNG_FORMAT_RGBA;
    const std::filesystem::path png = m_Temp / "quadrants.png";
    ASSERT_TRUE(png_image_write_to_file(&image, png.c_str(), 0, rgba.data(), 0, nullptr));

    // The height of 2.4 comes out as 2 whole pixels. Each result pixel then covers exactly one 2 x
    // 2 quadrant, so the four colours stay unmixed.
    _sundryResizeImageAtPath(png.c_str(), 2.0f, 2.4f);
    EXPECT_EQ(TakeText(_sundryGetImageSize(png.c_str())), "2,2");
    const std::string small = DecodedPixels(png);
    ASSERT_EQ(small.size(), 2u * 2u * 3u);
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(static_cast<uint8_t>(small[i * 3 + c]), quadrants[i][c], 2) << "pixel " << i;

    // A JPEG that ffmpeg makes from flat pixels keeps its colour at 8 x 4.
    const std::filesystem::path raw = m_Temp / "flat.rgb";
    const std::filesystem::path jpeg = m_Temp / "flat.jpg";
    std::string flat;
    // 256 pixels of three bytes make 768 bytes. The raw file carries no size of its own, which is
    // why ffmpeg is told 16x16 below.
    for (int i = 0; i < 16 * 16; ++i)
        flat += std::string("\xC8\x28\x5A", 3);
    WriteBytes(raw, flat);
    // The output is of no interest here, but the call waits for ffmpeg to finish, so the JPEG is
    // complete when its size is asserted next.
    CommandOutput(std::string(VELTO_FFMPEG_TOOL) + " -v error -f rawvideo -pix_fmt rgb24 -s 16x16 -i '" + raw.string() +
                  "' -y '" + jpeg.string() + "'");
    ASSERT_EQ(TakeText(_sundryGetImageSize(jpeg.c_str())), "16,16");
    _sundryResizeImageAtPath(jpeg.c_str(), 8.0f, 4.0f);
    EXPECT_EQ(TakeText(_sundryGetImageSize(jpeg.c_str())), "8,4");
    const std::string scaled = DecodedPixels(jpeg);
    ASSERT_EQ(scaled.size(), 8u * 4u * 3u);
    const int want[3] = {0xC8, 0x28, 0x5A};
    // JPEG is lossy, so the margin is wider than the 2 allowed for the PNG.
    for (size_t i = 0; i < scaled.size(); ++i)
        EXPECT_NEAR(static_cast<uint8_t>(scaled[i]), want[i % 3], 10) << "byte " << i;

    // What cannot be resized is left as it was, with nothing beside it.
    WriteBytes(m_Temp / "text.txt", "640,480");
    // A PNG's signature and header chunk take 33 bytes, so 30 bytes start like the real thing and
    // break off inside the header.
    WriteBytes(m_Temp / "cut.png", ReadAll(png).substr(0, 30));
    // Kept for the last check: quadrants.png goes through three refused calls, and it must end as
    // it began.
    const std::string before = ReadAll(png);
    // Three rows fail because of the file, being no image, cut short or missing. The other three
    // name a good file with a zero, a negative and an oversized dimension.
    const std::vector<std::pair<std::string, std::pair<float, float>>> refused = {
        {"text.txt", {2.0f, 2.0f}}, {"cut.png", {2.0f, 2.0f}}, {"quadrants.png", {0.0f, 2.0f}},
        {"quadrants.png", {2.0f, -1.0f}}, {"quadrants.png", {100000.0f, 2.0f}}, {"none.png", {2.0f, 2.0f}}};
    for (const auto& [file, size] : refused)
    {
        const std::string content = ReadAll(m_Temp / file);
        _sundryResizeImageAtPath((m_Temp / file).c_str(), size.first, size.second);
        EXPECT_EQ(ReadAll(m_Temp / file), content) << file;
        // The name with ".resizing" added, right beside the target, is where an unfinished result
        // would show; a refused resize must leave none behind.
        EXPECT_FALSE(std::filesystem::exists(m_Temp / (file + ".resizing"))) << file;
    }
    // Needed on its own, since an empty file would read the same as a missing one in the loop
    // above.
    EXPECT_FALSE(std::filesystem::exists(m_Temp / "none.png"));
    EXPECT_EQ(ReadAll(png), before);
}
} // namespace
