// The plug-in's native entry points, registered by the shell under these
// names. The runtime passes texts as UTF-8 copies and bools as 32-bit
// integers; a text answer is the plug-in's malloc'd UTF-8, which the
// runtime copies and frees.
public static partial class SundryBinding
{
    [System.Runtime.InteropServices.DllImport("__Internal")]
    static extern bool _sundryApplicationCanOpenUrl(string url);

    [System.Runtime.InteropServices.DllImport("__Internal")]
    static extern string _sundryGetCurrentLanguage();

    [System.Runtime.InteropServices.DllImport("__Internal")]
    static extern string _sundryLocaleObjectForKey(bool useAutoUpdatingLocale, string key);

    [System.Runtime.InteropServices.DllImport("__Internal")]
    static extern string _sundryGetLocalizedString(string key, string defaultValue);

    [System.Runtime.InteropServices.DllImport("__Internal")]
    static extern void _sundryShowAlertWithTitleMessageAndButtons(string title, string message, string buttonsJson);

    [System.Runtime.InteropServices.DllImport("__Internal")]
    static extern void _sundryShowPromptWithOneField(string title, string message, string placeholder, bool autocorrect);

    [System.Runtime.InteropServices.DllImport("__Internal")]
    static extern void _sundryShowPromptWithTwoFields(string title, string message, string placeholder1, string placeholder2, bool autocorrect);

    [System.Runtime.InteropServices.DllImport("__Internal")]
    static extern void _sundryShowWebPage(string url, bool showControls);

    [System.Runtime.InteropServices.DllImport("__Internal")]
    static extern bool _sundryIsEmailAvailable();

    [System.Runtime.InteropServices.DllImport("__Internal")]
    static extern bool _sundryIsSMSAvailable();

    [System.Runtime.InteropServices.DllImport("__Internal")]
    static extern void _sundryShowMailComposer(string to, string subject, string body, bool isHTML);

    [System.Runtime.InteropServices.DllImport("__Internal")]
    static extern void _sundryShowMailComposerWithRawAttachment(byte[] data, int length, string mimeType, string attachmentFileName, string to, string subject, string body, bool isHTML);

    [System.Runtime.InteropServices.DllImport("__Internal")]
    static extern void _sundryShowSMSComposer(string recipientsJson, string body);

    [System.Runtime.InteropServices.DllImport("__Internal")]
    static extern void _sundryShowActivityView();

    [System.Runtime.InteropServices.DllImport("__Internal")]
    static extern void _sundryHideActivityView();

    [System.Runtime.InteropServices.DllImport("__Internal")]
    static extern void _sundryShowBezelActivityViewWithLabel(string label);

    [System.Runtime.InteropServices.DllImport("__Internal")]
    static extern void _sundryShowBezelActivityViewWithImage(string label, string imagePath);

    [System.Runtime.InteropServices.DllImport("__Internal")]
    static extern void _sundryAskForReview(int launchCount, float hoursBetweenPrompts, string title, string message, string iTunesAppId);

    [System.Runtime.InteropServices.DllImport("__Internal")]
    static extern void _sundryAskForReviewImmediately(string title, string message, string iTunesAppId);

    [System.Runtime.InteropServices.DllImport("__Internal")]
    static extern void _sundryOpenAppStoreReviewPage(string iTunesAppId);

    [System.Runtime.InteropServices.DllImport("__Internal")]
    static extern void _sundrySetPopoverPoint(float x, float y);

    [System.Runtime.InteropServices.DllImport("__Internal")]
    static extern void _sundryPromptForPhoto(float scaledToSize, int promptType, float jpegCompression, bool allowsEditing);

    [System.Runtime.InteropServices.DllImport("__Internal")]
    static extern void _sundryPromptForMultiplePhotos(int maxCount, float scaledToSize, float jpegCompression);

    [System.Runtime.InteropServices.DllImport("__Internal")]
    static extern void _sundryResizeImageAtPath(string path, float width, float height);

    [System.Runtime.InteropServices.DllImport("__Internal")]
    static extern string _sundryGetImageSize(string path);

    [System.Runtime.InteropServices.DllImport("__Internal")]
    static extern void _sundrySaveImageToPhotoAlbum(string path);

    [System.Runtime.InteropServices.DllImport("__Internal")]
    static extern void _sundrySetUrbanAirshipCredentials(string appKey, string appSecret, string alias);

    [System.Runtime.InteropServices.DllImport("__Internal")]
    static extern void _sundryRegisterForRemoteNotifications(int types);

    [System.Runtime.InteropServices.DllImport("__Internal")]
    static extern int _sundryGetEnabledRemoteNotificationTypes();

    [System.Runtime.InteropServices.DllImport("__Internal")]
    static extern int _sundryGetBadgeCount();

    [System.Runtime.InteropServices.DllImport("__Internal")]
    static extern void _sundrySetBadgeCount(int count);

    [System.Runtime.InteropServices.DllImport("__Internal")]
    static extern int _sundryGetStatusBarOrientation();

    [System.Runtime.InteropServices.DllImport("__Internal")]
    static extern void _sundryInlineWebViewShow(int x, int y, int width, int height);

    [System.Runtime.InteropServices.DllImport("__Internal")]
    static extern void _sundryInlineWebViewClose();

    [System.Runtime.InteropServices.DllImport("__Internal")]
    static extern void _sundryInlineWebViewSetUrl(string url);

    [System.Runtime.InteropServices.DllImport("__Internal")]
    static extern void _sundryInlineWebViewSetFrame(int x, int y, int width, int height);

    [System.Runtime.InteropServices.DllImport("__Internal")]
    static extern string _sundryGetContacts(int start, long count);
}
