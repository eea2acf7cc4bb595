/*
 * Plays the device's side of a script plug-in without showing any real dialog. A Show or Prompt
 * call only records in the shared object's fields what is pending; a later scenario line, chosen
 * by its first word, checks that state, updates it and sends the answer through g_Sink. Saving to
 * the album and registering for push answer at once instead, and a scenario line can arm a failure
 * text that the next such call uses up. A refused scenario line sets error, sends nothing and
 * returns false.
 */
#include "Libraries/SundryPlugin.h"

#include "Host/Foundation/HostFoundation.h"
#include "Host/Scenario/ScenarioServices.h"
#include "Host/UserNotifications/NotificationScheduler.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/WordUtility.h"
#include "Runtime/platform/ios/plugins/PluginMessageQueue.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

namespace
{
const char kManagerObject[] = "SundryManager";
// Kept outside the shared object, so ResetForTests leaves the chosen sink in place. It is never
// null, which lets Send call it unchecked.
SundryPlugin::MessageSink g_Sink = &VeltoSendMessage;
std::unique_ptr<SundryPlugin> g_Shared;

// The count includes the verb itself: "click OK" is 2 words. On a mismatch the usage text becomes
// the error.
bool Expect(std::span<const std::string> words, size_t count, const char* usage, std::string& error)
{
    if (words.size() == count)
        return true;
    error = std::string("usage: service sundry ") + usage;
    return false;
}

// Shifts the earlier bytes up by 8 for each new one, so 01 02 gives 258. A count above 4 would
// push the first bytes out of the 32-bit result.
uint32_t BigEndian(const unsigned char* bytes, int count)
{
    uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

// The frame size from a JPEG's start-of-frame segment; false when there is none.
bool JpegSize(const std::string& data, uint32_t& width, uint32_t& height)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    // Starts behind the two-byte start-of-image marker. Each round needs 9 bytes in range: marker
    // 2, length 2, sample precision 1, height 2 and width 2, which is as far as the reads below
    // go.
    size_t at = 2;
    while (at + 9 <= data.size())
    {
        if (bytes[at] != 0xFF)
            return false;
        const unsigned char marker = bytes[at + 1];
        const uint32_t length = BigEndian(bytes + at + 2, 2);
        // The range C0 to CF holds the frame headers, but C4, C8 and CC in it mark other segments
        // whose bytes are not a size.
        const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                                  marker != 0xCC;
        if (startOfFrame)
        {
            height = BigEndian(bytes + at + 5, 2);
            width = BigEndian(bytes + at + 7, 2);
            return true;
        }
        // The stored length counts its own two bytes but not the marker's two. A segment at 2 with
        // length 16 is followed by one at 20.
        at += 2 + length;
    }
    return false;
}
} // namespace

// Makes the object on first use. Plain new is needed because the constructor is private, out of
// reach of std::make_unique.
SundryPlugin& SundryPlugin::Shared()
{
    if (!g_Shared)
        g_Shared.reset(new SundryPlugin());
    return *g_Shared;
}

void SundryPlugin::SetMessageSink(MessageSink sink)
{
    g_Sink = sink != nullptr ? sink : &VeltoSendMessage;
}

// Destroys the old object, so a reference taken from Shared() earlier must not be used afterwards.
// Pending questions, armed failures and credentials go with it, and the mail and photo numbers
// start again at 1.
void SundryPlugin::ResetForTests()
{
    g_Shared.reset(new SundryPlugin());
}

void SundryPlugin::Send(const char* method, const std::string& message)
{
    g_Sink(kManagerObject, method, message.c_str());
}

void SundryPlugin::ShowAlert(const std::string& title, const std::string& buttonsJson)
{
    // The false turns parse exceptions off: malformed text gives a discarded value, which is no
    // array and leaves an alert without buttons. Entries that are not strings are skipped, so
    // ["OK", 3, "No"] offers OK and No.
    nlohmann::json buttons = nlohmann::json::parse(buttonsJson, nullptr, false);
    m_AlertButtons.clear();
    if (buttons.is_array())
        for (const nlohmann::json& button : buttons)
            if (button.is_string())
                m_AlertButtons.push_back(button.get<std::string>());
    LogString("Utility plug-in: alert \"" + title + "\" waits for a click");
}

// The field count doubles as the pending flag: 0 means no prompt. Only prompts with 1 or 2 fields
// can be answered with text, since AnswerPrompt knows just those two forms.
void SundryPlugin::ShowPrompt(int fields)
{
    m_PromptFields = fields;
}

void SundryPlugin::ShowMailComposer(const std::string& to, const std::string& subject, const std::string& body,
                                    bool isHTML, std::span<const uint8_t> attachment, const std::string& mimeType,
                                    const std::string& attachmentName)
{
    namespace fs = std::filesystem;
    const std::string library = HostFoundation::SearchPathForDirectory(HostFoundation::SearchPathDirectory::Library);
    std::error_code failure;
    const fs::path outbox = fs::path(library) / "Outbox";
    fs::create_directories(outbox, failure);
    // One number ties a mail's files together: the first mail becomes mail-1.json, with its
    // attachment in mail-1-NAME.
    const std::string stem = "mail-" + std::to_string(++m_MailCount);
    nlohmann::json mail = {{"to", to}, {"subject", subject}, {"body", body}, {"isHTML", isHTML}};
    if (!attachment.empty())
    {
        // Only the file's own name is kept: a script's name cannot lead out of the outbox.
        const std::string fileName = stem + "-" + fs::path(attachmentName).filename().string();
        std::ofstream(outbox / fileName, std::ios::binary)
            .write(reinterpret_cast<const char*>(attachment.data()), static_cast<std::streamsize>(attachment.size()));
        mail["attachment"] = {{"file", fileName}, {"mimeType", mimeType}, {"bytes", attachment.size()}};
    }
    std::ofstream out(outbox / (stem + ".json"));
    out << mail.dump(2) << '\n';
    // Covers the folder's creation and the JSON file. A failure is only logged; the composer still
    // counts as open, so a scenario line can answer it.
    if (!out || failure)
        ErrorString("Utility plug-in: the mail could not be filed in " + outbox.string());
    m_MailOpen = true;
}

void SundryPlugin::ShowSMSComposer(const std::string& recipientsJson, const std::string& body)
{
    // Phone numbers are the user's contacts: the log counts them, never shows them.
    const nlohmann::json recipients = nlohmann::json::parse(recipientsJson, nullptr, false);
    const size_t recipientCount = recipients.is_array() ? recipients.size() : 0;
    LogString("Utility plug-in: text message to " + std::to_string(recipientCount) + " recipient(s) of " +
              std::to_string(body.size()) + " bytes waits for the user");
    m_SmsOpen = true;
}

void SundryPlugin::PromptForPhotos(int maxCount)
{
    // Zero means that no picker is open, so a request for zero or fewer photos is raised to 1 to
    // stay pending.
    m_PhotosWanted = maxCount > 0 ? maxCount : 1;
}

void SundryPlugin::SaveImageToPhotoAlbum(const std::string& path)
{
    std::error_code failure;
    // An armed failure outranks the check for the file. The exchange empties the field as it hands
    // out the text, so one album-fail line spoils one save.
    if (!m_AlbumFailure.empty())
        Send("saveImageToPhotoAlbumFailed", std::exchange(m_AlbumFailure, std::string()));
    else if (!std::filesystem::is_regular_file(path, failure))
        Send("saveImageToPhotoAlbumFailed", "No image exists at " + path + ".");
    else
        Send("saveImageToPhotoAlbumSucceeded", "");
}

// An armed failure clears the enabled types and files nothing. Otherwise the types are stored
// first, because FileRegistration writes m_EnabledTypes, and the record is written before the
// script hears of success.
void SundryPlugin::RegisterForRemoteNotifications(int32_t types)
{
    if (!m_PushFailure.empty())
    {
        m_EnabledTypes = 0;
        Send("remoteRegistrationDidFail", std::exchange(m_PushFailure, std::string()));
        return;
    }
    m_EnabledTypes = types;
    FileRegistration();
    Send("remoteRegistrationDidSucceed", HexToken(HostUserNotifications::NotificationScheduler::MadeUpDeviceToken()));
}

void SundryPlugin::FileRegistration() const
{
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::path(HostFoundation::SearchPathForDirectory(HostFoundation::SearchPathDirectory::Library)) / "Push";
    std::error_code failure;
    fs::create_directories(folder, failure);
    const nlohmann::json record = {
        {"appKey", m_AppKey}, {"appSecret", m_AppSecret}, {"alias", m_Alias}, {"types", m_EnabledTypes}};
    std::ofstream out(folder / "registration.json");
    out << record.dump(2) << '\n';
    if (!out || failure)
        ErrorString("Utility plug-in: the push registration could not be filed in " + folder.string());
}

// Only remembers the values; they reach registration.json with the next successful registration,
// so they have to be set before it.
void SundryPlugin::SetPushCredentials(const std::string& appKey, const std::string& appSecret,
                                      const std::string& alias)
{
    m_AppKey = appKey;
    m_AppSecret = appSecret;
    m_Alias = alias;
}

void SundryPlugin::LogUrl(const char* what, const std::string& url)
{
    LogString(std::string("Utility plug-in: ") + what + " " + url + " (not opened)");
}

std::string SundryPlugin::HexToken(const std::string& bytes)
{
    return BytesToHex(bytes.data(), bytes.size());
}

std::string SundryPlugin::ImageSizeText(const std::string& path)
{
    std::string data;
    std::ifstream in(path, std::ios::binary);
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    uint32_t width = 0;
    uint32_t height = 0;
    static const char kPngSignature[] = "\x89PNG\r\n\x1a\n";
    // A PNG has 8 signature bytes, then the first chunk's 4-byte length and its type at 12; width
    // and height follow at 16 and 20, hence at least 24 bytes. An unreadable file leaves data
    // empty and falls through to "0,0".
    if (data.size() >= 24 && data.compare(0, 8, kPngSignature, 8) == 0 && data.compare(12, 4, "IHDR") == 0)
    {
        width = BigEndian(bytes + 16, 4);
        height = BigEndian(bytes + 20, 4);
    }
    else if (data.size() >= 4 && bytes[0] == 0xFF && bytes[1] == 0xD8 && !JpegSize(data, width, height))
    {
        width = height = 0;
    }
    return std::to_string(width) + "," + std::to_string(height);
}

// Reads words[0] unchecked, so it must be called with at least the verb, as HandleScenarioLine
// does.
bool SundryPlugin::AnswerPrompt(std::span<const std::string> words, std::string& error)
{
    const std::string& verb = words[0];
    const int fields = verb == "enter" ? 1 : 2;
    if (!Expect(words, fields + 1, fields == 1 ? "enter TEXT" : "enter2 A B", error))
        return false;
    if (m_PromptFields != fields)
    {
        error = m_PromptFields == 0 ? "no prompt is on screen"
                                    : "the prompt on screen has " + std::to_string(m_PromptFields) + " fields";
        return false;
    }
    // Cleared before sending, so a prompt opened from within the sink would not be wiped out. The
    // same order is kept for alerts and composers.
    m_PromptFields = 0;
    // Two fields travel as one text: "enter2 a b" sends "a|||b".
    Send("alertPromptEnteredText", fields == 1 ? words[1] : words[1] + "|||" + words[2]);
    return true;
}

bool SundryPlugin::HandleScenarioLine(std::span<const std::string> words, std::string& error)
{
    // An empty line gives an empty verb, which matches no branch and ends in the unknown-verb
    // error.
    const std::string verb = words.empty() ? std::string() : words[0];
    if (verb == "click")
    {
        if (!Expect(words, 2, "click TITLE", error))
            return false;
        if (std::find(m_AlertButtons.begin(), m_AlertButtons.end(), words[1]) == m_AlertButtons.end())
        {
            error = "no alert on screen has a button \"" + words[1] + "\"";
            return false;
        }
        m_AlertButtons.clear();
        Send("alertViewClickedButton", words[1]);
        return true;
    }
    if (verb == "enter" || verb == "enter2")
        return AnswerPrompt(words, error);
    if (verb == "cancel")
    {
        if (!Expect(words, 1, "cancel", error))
            return false;
        if (m_PromptFields == 0)
        {
            error = "no prompt is on screen";
            return false;
        }
        m_PromptFields = 0;
        Send("alertPromptCancelled", "");
        return true;
    }
    if (verb == "mail" || verb == "sms")
    {
        const bool mail = verb == "mail";
        if (!Expect(words, 2, mail ? "mail RESULT" : "sms RESULT", error))
            return false;
        bool& open = mail ? m_MailOpen : m_SmsOpen;
        if (!open)
        {
            error = std::string("no ") + (mail ? "mail" : "text message") + " composer is on screen";
            return false;
        }
        open = false;
        // RESULT is passed on as written, without a check against known results. The script hears
        // the result first and the dismissal second.
        Send(mail ? "mailComposerFinishedWithResult" : "smsComposerFinishedWithResult", words[1]);
        Send("dismissingViewController", "");
        return true;
    }
    if (verb == "photo" || verb == "photo-cancel")
    {
        if (!Expect(words, verb == "photo" ? 2 : 1, verb == "photo" ? "photo FILE" : "photo-cancel", error))
            return false;
        if (m_PhotosWanted == 0)
        {
            error = "no photo picker is on screen";
            return false;
        }
        if (verb == "photo-cancel")
        {
            m_PhotosWanted = 0;
            Send("imagePickerDidCancel", "");
            return true;
        }
        namespace fs = std::filesystem;
        const fs::path documents =
            HostFoundation::SearchPathForDirectory(HostFoundation::SearchPathDirectory::Documents);
        // Keeps the source's extension: a first pick of cat.jpg becomes picked-1.jpg. The number
        // goes up even if the copy fails. Overwriting is allowed because a fresh object counts
        // from 1 again and may meet an older file.
        const fs::path picked =
            documents / ("picked-" + std::to_string(++m_PhotoCount) + fs::path(words[1]).extension().string());
        std::error_code failure;
        fs::copy_file(words[1], picked, fs::copy_options::overwrite_existing, failure);
        if (failure)
        {
            error = "the photo " + words[1] + " could not be copied: " + failure.message();
            return false;
        }
        // One line delivers one photo, so a request for 3 stays open for two more lines. A failed
        // copy returns before this and uses up nothing, while photo-cancel drops all that remain.
        --m_PhotosWanted;
        Send("imageSavedToDocuments", picked.string());
        return true;
    }
    if (verb == "remote")
    {
        if (!Expect(words, 2, "remote JSON", error))
            return false;
        // Malformed JSON parses to a discarded value, which is no object either. The script gets
        // the original text, not a reformatted one.
        if (!nlohmann::json::parse(words[1], nullptr, false).is_object())
        {
            error = "a remote notification's payload must be a JSON object";
            return false;
        }
        Send("remoteNotificationWasReceived", words[1]);
        return true;
    }
    // Arms one failure for the next save or registration. A second line before that replaces the
    // text, and an empty text disarms it.
    if (verb == "album-fail" || verb == "push-fail")
    {
        if (!Expect(words, 2, verb == "album-fail" ? "album-fail TEXT" : "push-fail TEXT", error))
            return false;
        (verb == "album-fail" ? m_AlbumFailure : m_PushFailure) = words[1];
        return true;
    }
    error = "unknown utility plug-in verb '" + verb + "'";
    return false;
}

void RegisterSundryScenarioService()
{
    // Looks up Shared() anew for each line, so the service keeps working after ResetForTests has
    // replaced the object.
    HostScenario::RegisterScenarioService("sundry", [](std::span<const std::string> words, std::string& error) {
        return SundryPlugin::Shared().HandleScenarioLine(words, error);
    });
}
