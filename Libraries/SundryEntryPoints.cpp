/*
 * Implements the utility plug-in's C entries by turning raw pointers into strings and passing them
 * to the shared SundryPlugin, the notification scheduler or the image resizer. Incoming text goes
 * through SundryText, so null is accepted, and outgoing text through SundryAnswer, which gives the
 * caller a copy to free. Several entries have fixed answers or empty bodies, and parameters left
 * unnamed are ignored. Little state is kept at this level: what lasts lives in the shared objects.
 */
#include "Libraries/SundryEntryPoints.h"

#include "Libraries/SundryImageResize.h"
#include "Libraries/SundryPlugin.h"

#include "Host/Foundation/PreferredLanguages.h"
#include "Host/UserNotifications/NotificationScheduler.h"
#include "Runtime/core/utilities/LogReport.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

namespace
{
std::string SundryText(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}

// The caller frees the copy with free().
char* SundryAnswer(const std::string& text)
{
    // The copy has to come from malloc, as strdup's does, because the caller releases it with
    // free; the string itself dies with the entry's return.
    return strdup(text.c_str());
}

SundryPlugin& SundryPluginShared()
{
    return SundryPlugin::Shared();
}

bool SundryHasScheme(const std::string& url)
{
    const size_t colon = url.find("://");
    return colon != std::string::npos && colon > 0;
}
} // namespace

extern "C"
{
int32_t _sundryApplicationCanOpenUrl(const char* url)
{
    // Judges the form of the address alone; whether an application handles the scheme is not
    // asked.
    return SundryHasScheme(SundryText(url)) ? 1 : 0;
}

char* _sundryGetCurrentLanguage()
{
    const std::vector<std::string> languages = HostFoundation::GetPreferredLanguages();
    // Gives the first preferred language in full, or null when the list is empty, so the caller
    // must expect null.
    return languages.empty() ? nullptr : SundryAnswer(languages.front());
}

// The locale keys the stand-in knows; any other has no text value.
char* _sundryLocaleObjectForKey(int32_t, const char* key)
{
    const std::string name = SundryText(key);
    const std::vector<std::string> languages = HostFoundation::GetPreferredLanguages();
    // Unlike _sundryGetCurrentLanguage, an empty list falls back to "en" here, so the language
    // keys have an answer in any case.
    const std::string language = languages.empty() ? std::string("en") : languages.front();
    if (name == "identifier")
        return SundryAnswer(language);
    // Cuts at the first hyphen: "en-GB" gives "en". Without a hyphen find returns npos and substr
    // keeps the whole text.
    if (name == "languageCode")
        return SundryAnswer(language.substr(0, language.find('-')));
    if (name == "decimalSeparator")
        return SundryAnswer(".");
    return nullptr;
}

char* _sundryGetLocalizedString(const char* key, const char* defaultValue)
{
    // The bundle has no string tables: the default, else the key itself.
    return SundryAnswer(defaultValue != nullptr ? SundryText(defaultValue) : SundryText(key));
}

void _sundryShowAlertWithTitleMessageAndButtons(const char* title, const char*, const char* buttonsJson)
{
    // The message is dropped; the title and the buttons' JSON are what the plug-in gets.
    SundryPluginShared().ShowAlert(SundryText(title), SundryText(buttonsJson));
}

void _sundryShowPromptWithOneField(const char*, const char*, const char*, int32_t)
{
    // Just the number of fields is passed on; titles, placeholders and the autocorrect setting are
    // not.
    SundryPluginShared().ShowPrompt(1);
}

void _sundryShowPromptWithTwoFields(const char*, const char*, const char*, const char*, int32_t)
{
    SundryPluginShared().ShowPrompt(2);
}

void _sundryShowWebPage(const char* url, int32_t)
{
    SundryPluginShared().LogUrl("web page", SundryText(url));
}

int32_t _sundryIsEmailAvailable()
{
    return 1;
}

int32_t _sundryIsSMSAvailable()
{
    return 1;
}

void _sundryShowMailComposer(const char* to, const char* subject, const char* body, int32_t isHTML)
{
    // The empty span and the two empty texts mean a mail without an attachment.
    SundryPluginShared().ShowMailComposer(SundryText(to), SundryText(subject), SundryText(body), isHTML != 0, {}, "", "");
}

void _sundryShowMailComposerWithRawAttachment(const uint8_t* data, int32_t length, const char* mimeType,
                                              const char* attachmentFileName, const char* to, const char* subject,
                                              const char* body, int32_t isHTML)
{
    std::span<const uint8_t> attachment;
    // A null pointer or a length of zero or less leaves the span empty, as for a plain mail. The
    // test must precede the cast: -1 would become a huge size. The span does not copy, so the
    // caller's bytes must stay valid during the call.
    if (data != nullptr && length > 0)
        attachment = std::span<const uint8_t>(data, static_cast<size_t>(length));
    SundryPluginShared().ShowMailComposer(SundryText(to), SundryText(subject), SundryText(body), isHTML != 0, attachment, SundryText(mimeType),
                              SundryText(attachmentFileName));
}

void _sundryShowSMSComposer(const char* recipientsJson, const char* body)
{
    SundryPluginShared().ShowSMSComposer(SundryText(recipientsJson), SundryText(body));
}

// The activity views do nothing, but the functions must exist because the script binds them by
// name.
void _sundryShowActivityView() {}

void _sundryHideActivityView() {}

void _sundryShowBezelActivityViewWithLabel(const char*) {}

void _sundryShowBezelActivityViewWithImage(const char*, const char*) {}

void _sundryAskForReview(int32_t, float, const char*, const char*, const char* iTunesAppId)
{
    // Logged at once on each call: the launch count and the hours between prompts are not
    // considered, so this equals _sundryAskForReviewImmediately.
    SundryPluginShared().LogUrl("review prompt for application", SundryText(iTunesAppId));
}

void _sundryAskForReviewImmediately(const char*, const char*, const char* iTunesAppId)
{
    SundryPluginShared().LogUrl("review prompt for application", SundryText(iTunesAppId));
}

void _sundryOpenAppStoreReviewPage(const char* iTunesAppId)
{
    SundryPluginShared().LogUrl("review page of application", SundryText(iTunesAppId));
}

void _sundrySetPopoverPoint(float, float) {}

void _sundryPromptForPhoto(float, int32_t, float, int32_t)
{
    SundryPluginShared().PromptForPhotos(1);
}

void _sundryPromptForMultiplePhotos(int32_t maxCount, float, float)
{
    // The count is passed on unchecked; the single-photo entry above is the same request with 1.
    SundryPluginShared().PromptForPhotos(maxCount);
}

void _sundryResizeImageAtPath(const char* path, float width, float height)
{
    std::string error;
    const std::string file = SundryText(path);
    // lround rounds halves away from zero, so 99.5 becomes 100, and 0.4 becomes 0. A failure is
    // logged and not reported to the script.
    if (!ResizeImageFile(file, static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height)), error))
        ErrorString("Utility plug-in: the image was not resized: " + error);
}

char* _sundryGetImageSize(const char* path)
{
    // A static function of the plug-in, so this entry does not go through the shared object.
    return SundryAnswer(SundryPlugin::ImageSizeText(SundryText(path)));
}

void _sundrySaveImageToPhotoAlbum(const char* path)
{
    SundryPluginShared().SaveImageToPhotoAlbum(SundryText(path));
}

void _sundrySetUrbanAirshipCredentials(const char* appKey, const char* appSecret, const char* alias)
{
    SundryPluginShared().SetPushCredentials(SundryText(appKey), SundryText(appSecret), SundryText(alias));
}

void _sundryRegisterForRemoteNotifications(int32_t types)
{
    SundryPluginShared().RegisterForRemoteNotifications(types);
}

int32_t _sundryGetEnabledRemoteNotificationTypes()
{
    return SundryPluginShared().GetEnabledRemoteNotificationTypes();
}

int32_t _sundryGetBadgeCount()
{
    // The badge belongs to the notification scheduler, not to SundryPlugin; the setter below
    // writes to the same object.
    return static_cast<int32_t>(
        HostUserNotifications::NotificationScheduler::Shared().GetApplicationIconBadgeNumber());
}

void _sundrySetBadgeCount(int32_t count)
{
    HostUserNotifications::NotificationScheduler::Shared().SetApplicationIconBadgeNumber(count);
}

int32_t _sundryGetStatusBarOrientation()
{
    // Fixed, whatever way the device is held.
    return 3;
}

void _sundryInlineWebViewShow(int32_t, int32_t, int32_t, int32_t) {}

void _sundryInlineWebViewClose() {}

void _sundryInlineWebViewSetUrl(const char* url)
{
    // Logs the address; as show, close and set-frame are empty, no view needs to be open first.
    SundryPluginShared().LogUrl("inline web view", SundryText(url));
}

void _sundryInlineWebViewSetFrame(int32_t, int32_t, int32_t, int32_t) {}

char* _sundryGetContacts(int32_t, int64_t)
{
    // An empty JSON array for any range asked. It is still an allocated text that the caller must
    // free.
    return SundryAnswer("[]");
}
}
