/*
 * Declares the C functions through which scripts reach alerts, composers, photos, notifications
 * and small device queries. The calls are independent of one another and hand back plain integers
 * or texts, with no handles to keep.
 */
#pragma once
// The utility plug-in's native entry points, bound by name from
// SundryBinding. Texts are UTF-8 (null reads as empty); bools are 32-bit
// integers; a text result is allocated with malloc and freed by the caller.
// Main thread.

#include <cstdint>

// C linkage keeps the exported names unmangled. A renamed function, or a parameter of another
// width, must be changed in the script binding too, as no compiler compares the two.
extern "C"
{
int32_t _sundryApplicationCanOpenUrl(const char* url);
// May be null, when no preferred language is known.
char* _sundryGetCurrentLanguage();
// Knows "identifier", "languageCode" and "decimalSeparator"; another key gives null. The first
// parameter has no effect.
char* _sundryLocaleObjectForKey(int32_t useAutoUpdatingLocale, const char* key);
// A non-null default wins, even an empty one; the key is returned when the default is null.
char* _sundryGetLocalizedString(const char* key, const char* defaultValue);
void _sundryShowAlertWithTitleMessageAndButtons(const char* title, const char* message, const char* buttonsJson);
void _sundryShowPromptWithOneField(const char* title, const char* message, const char* placeholder, int32_t autocorrect);
void _sundryShowPromptWithTwoFields(const char* title, const char* message, const char* placeholder1, const char* placeholder2, int32_t autocorrect);
void _sundryShowWebPage(const char* url, int32_t showControls);
int32_t _sundryIsEmailAvailable();
int32_t _sundryIsSMSAvailable();
void _sundryShowMailComposer(const char* to, const char* subject, const char* body, int32_t isHTML);
// The attachment is given by pointer and length in bytes, not as terminated text; null or a length
// below 1 sends none.
void _sundryShowMailComposerWithRawAttachment(const uint8_t* data, int32_t length, const char* mimeType, const char* attachmentFileName, const char* to, const char* subject, const char* body, int32_t isHTML);
void _sundryShowSMSComposer(const char* recipientsJson, const char* body);
void _sundryShowActivityView();
void _sundryHideActivityView();
void _sundryShowBezelActivityViewWithLabel(const char* label);
void _sundryShowBezelActivityViewWithImage(const char* label, const char* imagePath);
void _sundryAskForReview(int32_t launchCount, float hoursBetweenPrompts, const char* title, const char* message, const char* iTunesAppId);
void _sundryAskForReviewImmediately(const char* title, const char* message, const char* iTunesAppId);
void _sundryOpenAppStoreReviewPage(const char* iTunesAppId);
void _sundrySetPopoverPoint(float x, float y);
void _sundryPromptForPhoto(float scaledToSize, int32_t promptType, float jpegCompression, int32_t allowsEditing);
void _sundryPromptForMultiplePhotos(int32_t maxCount, float scaledToSize, float jpegCompression);
// The sizes are rounded to whole numbers, and a failure shows up in the log alone.
void _sundryResizeImageAtPath(const char* path, float width, float height);
char* _sundryGetImageSize(const char* path);
void _sundrySaveImageToPhotoAlbum(const char* path);
void _sundrySetUrbanAirshipCredentials(const char* appKey, const char* appSecret, const char* alias);
void _sundryRegisterForRemoteNotifications(int32_t types);
int32_t _sundryGetEnabledRemoteNotificationTypes();
int32_t _sundryGetBadgeCount();
void _sundrySetBadgeCount(int32_t count);
int32_t _sundryGetStatusBarOrientation();
void _sundryInlineWebViewShow(int32_t x, int32_t y, int32_t width, int32_t height);
void _sundryInlineWebViewClose();
void _sundryInlineWebViewSetUrl(const char* url);
void _sundryInlineWebViewSetFrame(int32_t x, int32_t y, int32_t width, int32_t height);
// The count is 64 bits wide while the start is 32.
char* _sundryGetContacts(int32_t start, int64_t count);
}
