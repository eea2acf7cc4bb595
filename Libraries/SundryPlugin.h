#pragma once
// The utility plug-in's native side: alerts and prompts, composers, the
// photo picker, push registration, badge and locale queries. Questions to
// the user stay pending until a scenario line answers them
// (`service sundry ...`); every answer goes to the "SundryManager" script
// object through the message sink, so it reaches scripts on the main thread
// at the next refresh. URLs are logged, never opened; mail is filed in the
// sandbox's Library/Outbox/. Credentials are never logged; a registration
// for remote notifications files them with its types in the sandbox's
// Library/Push/registration.json, what the push service would be handed.
// `service sundry remote JSON` delivers a remote notification.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class SundryPlugin
{
public:
    static SundryPlugin& Shared();

    using MessageSink = void (*)(const char* objectName, const char* methodName, const char* message);
    /// VeltoSendMessage by default; null restores it.
    static void SetMessageSink(MessageSink sink);
    /// A fresh object in place of the shared one (tests).
    static void ResetForTests();

    // Questions that wait for the user.
    void ShowAlert(const std::string& title, const std::string& buttonsJson);
    void ShowPrompt(int fields);
    void ShowMailComposer(const std::string& to, const std::string& subject, const std::string& body, bool isHTML,
                          std::span<const uint8_t> attachment, const std::string& mimeType,
                          const std::string& attachmentName);
    void ShowSMSComposer(const std::string& recipientsJson, const std::string& body);
    void PromptForPhotos(int maxCount);
    void SaveImageToPhotoAlbum(const std::string& path);
    void RegisterForRemoteNotifications(int32_t types);
    void SetPushCredentials(const std::string& appKey, const std::string& appSecret, const std::string& alias);
    void LogUrl(const char* what, const std::string& url);

    int32_t GetEnabledRemoteNotificationTypes() const { return m_EnabledTypes; }
    bool HasPushCredentials() const { return !m_AppKey.empty(); }

    /// "W,H" of the PNG or JPEG at path, "0,0" when none can be read.
    static std::string ImageSizeText(const std::string& path);
    /// The hexadecimal token that registrations answer with.
    static std::string HexToken(const std::string& bytes);

    /// One scenario line (the words after "sundry"); false with the reason.
    bool HandleScenarioLine(std::span<const std::string> words, std::string& error);

private:
    SundryPlugin() = default;
    void Send(const char* method, const std::string& message);
    bool AnswerPrompt(std::span<const std::string> words, std::string& error);
    void FileRegistration() const;

    int m_PromptFields = 0;
    std::vector<std::string> m_AlertButtons;
    bool m_MailOpen = false;
    bool m_SmsOpen = false;
    int m_PhotosWanted = 0;
    std::string m_AlbumFailure;
    std::string m_PushFailure;
    int32_t m_EnabledTypes = 0;
    int m_MailCount = 0;
    int m_PhotoCount = 0;
    std::string m_AppKey;
    std::string m_AppSecret;
    std::string m_Alias;
};

/// Registers the "sundry" service with the scenario driver.
void RegisterSundryScenarioService();
