using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Runtime.InteropServices;
using System.Text;
using RestKit;
using VeltoEngine;

/// The scripts' way into the utility plug-in. Every guarded operation calls
/// the plug-in only on the phone player and returns a neutral value
/// elsewhere; answers come back later as messages to SundryManager.
public static partial class SundryBinding
{
    /// The role of the push registration address in the service endpoints.
    public const string PushRegistrationRole = "push-registration";
    const string kDefaultPushRegistration = "https://push.invalid/api/device_tokens/";
    const string kDefaultLanguage = "en";
    const string kPathPrefix = "/";
    const string kAttachmentNotAbsolute = "The attachment path must be absolute: ";
    const string kAttachmentMissing = "No attachment file exists at ";
    const string kAttachmentTrailer = " (mail not shown)";
    const string kScreenshotMimeType = "image/png";
    const string kScreenshotFileName = "screenshot.png";

    static bool OnPhone
    {
        get { return Application.platform == RuntimePlatform.IPhonePlayer; }
    }

    public static bool ApplicationCanOpenUrl(string url)
    {
        return OnPhone && _sundryApplicationCanOpenUrl(url);
    }

    public static string GetCurrentLanguage()
    {
        return OnPhone ? _sundryGetCurrentLanguage() : kDefaultLanguage;
    }

    public static string LocaleObjectForKey(bool useAutoUpdatingLocale, string key)
    {
        return OnPhone ? _sundryLocaleObjectForKey(useAutoUpdatingLocale, key) : "";
    }

    public static string GetLocalizedString(string key, string defaultValue)
    {
        return OnPhone ? _sundryGetLocalizedString(key, defaultValue) : "";
    }

    public static void ShowAlertWithTitleMessageAndButtons(string title, string message, string button)
    {
        ShowAlertWithTitleMessageAndButtons(title, message, new[] { button });
    }

    public static void ShowAlertWithTitleMessageAndButtons(string title, string message, string[] buttons)
    {
        if (OnPhone)
            _sundryShowAlertWithTitleMessageAndButtons(title, message, JsonCodec.Encode(new List<string>(buttons)));
    }

    public static void ShowPromptWithOneField(string title, string message, string placeholder, bool autocorrect)
    {
        if (OnPhone)
            _sundryShowPromptWithOneField(title, message, placeholder, autocorrect);
    }

    public static void ShowPromptWithTwoFields(string title, string message, string placeholder1,
        string placeholder2, bool autocorrect)
    {
        if (OnPhone)
            _sundryShowPromptWithTwoFields(title, message, placeholder1, placeholder2, autocorrect);
    }

    public static void ShowWebPage(string url, bool showControls)
    {
        if (OnPhone)
            _sundryShowWebPage(url, showControls);
    }

    public static bool IsEmailAvailable()
    {
        return OnPhone && _sundryIsEmailAvailable();
    }

    public static bool IsSMSAvailable()
    {
        return OnPhone && _sundryIsSMSAvailable();
    }

    public static void ShowMailComposer(string to, string subject, string body, bool isHTML)
    {
        if (OnPhone)
            _sundryShowMailComposer(to, subject, body, isHTML);
    }

    public static void ShowMailComposerWithRawAttachment(byte[] data, string mimeType, string attachmentFileName,
        string to, string subject, string body, bool isHTML)
    {
        if (OnPhone)
            _sundryShowMailComposerWithRawAttachment(data, data == null ? 0 : data.Length, mimeType,
                attachmentFileName, to, subject, body, isHTML);
    }

    public static void ShowMailComposerWithAttachment(string filePath, string mimeType, string attachmentFileName,
        string to, string subject, string body, bool isHTML)
    {
        if (!OnPhone)
            return;
        if (filePath == null || !filePath.StartsWith(kPathPrefix, StringComparison.Ordinal))
        {
            Debug.Log(kAttachmentNotAbsolute + filePath + kAttachmentTrailer);
            return;
        }
        if (!File.Exists(filePath))
        {
            Debug.Log(kAttachmentMissing + filePath + kAttachmentTrailer);
            return;
        }
        ShowMailComposerWithRawAttachment(File.ReadAllBytes(filePath), mimeType, attachmentFileName, to, subject,
            body, isHTML);
    }

    public static void ShowSMSComposer(string body)
    {
        ShowSMSComposer(new string[0], body);
    }

    public static void ShowSMSComposer(string[] recipients, string body)
    {
        if (OnPhone)
            _sundryShowSMSComposer(JsonCodec.Encode(new List<string>(recipients ?? new string[0])), body);
    }

    public static void ShowActivityView()
    {
        if (OnPhone)
            _sundryShowActivityView();
    }

    public static void HideActivityView()
    {
        if (OnPhone)
            _sundryHideActivityView();
    }

    public static void ShowBezelActivityViewWithLabel(string label)
    {
        if (OnPhone)
            _sundryShowBezelActivityViewWithLabel(label);
    }

    public static void ShowBezelActivityViewWithImage(string label, string imagePath)
    {
        if (OnPhone)
            _sundryShowBezelActivityViewWithImage(label, imagePath);
    }

    public static void AskForReview(int launchCount, float hoursBetweenPrompts, string title, string message,
        string iTunesAppId)
    {
        if (OnPhone)
            _sundryAskForReview(launchCount, hoursBetweenPrompts, title, message, iTunesAppId);
    }

    public static void AskForReviewImmediately(string title, string message, string iTunesAppId)
    {
        if (OnPhone)
            _sundryAskForReviewImmediately(title, message, iTunesAppId);
    }

    public static void OpenAppStoreReviewPage(string iTunesAppId)
    {
        if (OnPhone)
            _sundryOpenAppStoreReviewPage(iTunesAppId);
    }

    public static void SetPopoverPoint(float x, float y)
    {
        if (OnPhone)
            _sundrySetPopoverPoint(x, y);
    }

    public static void PromptForPhoto(float scaledToSize)
    {
        PromptForPhoto(scaledToSize, 2);
    }

    public static void PromptForPhoto(float scaledToSize, int promptType)
    {
        PromptForPhoto(scaledToSize, promptType, 0.8f, false);
    }

    public static void PromptForPhoto(float scaledToSize, int promptType, float jpegCompression, bool allowsEditing)
    {
        if (OnPhone)
            _sundryPromptForPhoto(scaledToSize, promptType, jpegCompression, allowsEditing);
    }

    public static void PromptForMultiplePhotos(int maxCount, float scaledToSize, float jpegCompression)
    {
        if (OnPhone)
            _sundryPromptForMultiplePhotos(maxCount, scaledToSize, jpegCompression);
    }

    public static void ResizeImageAtPath(string path, float width, float height)
    {
        if (OnPhone)
            _sundryResizeImageAtPath(path, width, height);
    }

    public static Vector2 GetImageSize(string path)
    {
        if (!OnPhone)
            return Vector2.zero;
        return ParseImageSize(_sundryGetImageSize(path));
    }

    /// "W,H" as a pair; any other number of parts is (0, 0). Parsed under
    /// the invariant culture so a device in another locale reads the same.
    public static Vector2 ParseImageSize(string answer)
    {
        string[] parts = (answer ?? "").Split(',');
        if (parts.Length != 2)
            return Vector2.zero;
        const NumberStyles styles = NumberStyles.Float | NumberStyles.AllowThousands;
        return new Vector2(float.Parse(parts[0], styles, CultureInfo.InvariantCulture),
            float.Parse(parts[1], styles, CultureInfo.InvariantCulture));
    }

    public static void SaveImageToPhotoAlbum(string path)
    {
        if (OnPhone)
            _sundrySaveImageToPhotoAlbum(path);
    }

    public static void SetUrbanAirshipCredentials(string appKey, string appSecret)
    {
        SetUrbanAirshipCredentials(appKey, appSecret, null);
    }

    public static void SetUrbanAirshipCredentials(string appKey, string appSecret, string alias)
    {
        if (OnPhone)
            _sundrySetUrbanAirshipCredentials(appKey, appSecret, alias);
    }

    public static void RegisterForRemoteNotifications(int types)
    {
        if (OnPhone)
            _sundryRegisterForRemoteNotifications(types);
    }

    public static int GetEnabledRemoteNotificationTypes()
    {
        return OnPhone ? _sundryGetEnabledRemoteNotificationTypes() : 0;
    }

    public static int GetBadgeCount()
    {
        return OnPhone ? _sundryGetBadgeCount() : 0;
    }

    public static void SetBadgeCount(int count)
    {
        if (OnPhone)
            _sundrySetBadgeCount(count);
    }

    public static StatusBarOrientation GetStatusBarOrientation()
    {
        return OnPhone ? (StatusBarOrientation)_sundryGetStatusBarOrientation() : StatusBarOrientation.Portrait;
    }

    public static void InlineWebViewShow(int x, int y, int width, int height)
    {
        if (OnPhone)
            _sundryInlineWebViewShow(x, y, width, height);
    }

    public static void InlineWebViewClose()
    {
        if (OnPhone)
            _sundryInlineWebViewClose();
    }

    public static void InlineWebViewSetUrl(string url)
    {
        if (OnPhone)
            _sundryInlineWebViewSetUrl(url);
    }

    public static void InlineWebViewSetFrame(int x, int y, int width, int height)
    {
        if (OnPhone)
            _sundryInlineWebViewSetFrame(x, y, width, height);
    }

    public static List<ContactRecord> GetContacts(int start, long count)
    {
        if (!OnPhone)
            return new List<ContactRecord>();
        return JsonCodec.DecodeAs<List<ContactRecord>>(_sundryGetContacts(start, count), null);
    }

    public static void SetPushTokenRegistration(string key)
    {
        SetPushTokenRegistration(key, null);
    }

    public static void SetPushTokenRegistration(string key, string[] tags)
    {
        SundryManager.pushRegistrationKey = key;
        SundryManager.pushRegistrationTags = tags;
    }

    public static IEnumerator CaptureScreenshot(Action<Texture2D> onCaptured)
    {
        yield return new WaitForEndOfFrame();
        int width = Screen.width;
        int height = Screen.height;
        Texture2D texture = new Texture2D(width, height, TextureFormat.RGB24, false);
        texture.ReadPixels(new Rect(0, 0, width, height), 0, 0);
        texture.Apply();
        onCaptured(texture);
    }

    public static IEnumerator SaveScreenshotToDocuments(string fileName)
    {
        return SaveScreenshotToDocuments(fileName, null);
    }

    public static IEnumerator SaveScreenshotToDocuments(string fileName, Action<string> onSaved)
    {
        yield return PluginManagerBase.GetCoroutineHost().StartCoroutine(CaptureScreenshot(texture => {
            string path = Path.Combine(Application.persistentDataPath, fileName);
            File.WriteAllBytes(path, texture.EncodeToPNG());
            if (onSaved != null)
                onSaved(path);
        }));
    }

    public static IEnumerator ShowMailComposerWithScreenshot(string to, string subject, string body, bool isHTML)
    {
        if (!OnPhone)
            yield break;
        yield return PluginManagerBase.GetCoroutineHost().StartCoroutine(CaptureScreenshot(texture =>
            ShowMailComposerWithRawAttachment(texture.EncodeToPNG(), kScreenshotMimeType, kScreenshotFileName, to,
                subject, body, isHTML)));
    }

    public static IEnumerator PostPushRegistration(string valueA, string valueB, IDictionary<string, string> extraFields,
        Action<WWW> onDone)
    {
        string url = string.Format(KitSettings.Endpoint(PushRegistrationRole, kDefaultPushRegistration), new object[0]);
        Dictionary<string, string> fields = new Dictionary<string, string>();
        fields["platform"] = "i";
        fields["token"] = valueA;
        fields["alias"] = valueB;
        if (extraFields != null)
            foreach (KeyValuePair<string, string> field in extraFields)
                fields[field.Key] = field.Value;
        byte[] body = Encoding.UTF8.GetBytes(JsonCodec.Encode(fields));
        Dictionary<string, string> headers = new Dictionary<string, string>();
        headers["Content-Type"] = "application/json";
        using (WWW request = new WWW(url, body, headers))
        {
            yield return request;
            if (onDone != null)
                onDone(request);
        }
    }
}
