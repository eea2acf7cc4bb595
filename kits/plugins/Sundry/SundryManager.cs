using System;
using System.Collections;
using System.Globalization;
using RestKit;
using VeltoEngine;

/// Receives the utility plug-in's answers, sent to the object named
/// "SundryManager", and raises one static event per answer. Touching any
/// static member creates the receiving object.
public class SundryManager : PluginManagerBase
{
    /// The role of the device-token registration URL in the service
    /// endpoints: a format of the key {0}, the device identifier {1} and the
    /// token {2}.
    public const string DeviceTokenRole = "push-device-token";
    const string kDefaultDeviceTokenFormat = "https://push.invalid/api/device_tokens/{2}?key={0}&device={1}";
    const string kTagPrefix = "&tags=";
    const string kTagSeparator = ",";
    const string kPromptSeparator = "|||";
    const string kTextureFailure = "The download is not an image the engine can read";

    public static string pushRegistrationKey;
    public static string[] pushRegistrationTags;

    public static event Action dismissingViewControllerEvent;
    public static event Action imagePickerDidCancelEvent;
    public static event Action<string> imageSavedToDocumentsEvent;
    public static event Action saveImageToPhotoAlbumSucceededEvent;
    public static event Action<string> saveImageToPhotoAlbumFailedEvent;
    public static event Action<string> alertViewClickedButtonEvent;
    public static event Action alertPromptCancelledEvent;
    public static event Action<string> alertPromptEnteredTextEvent;
    public static event Action<string, string> alertPromptEnteredTwoTextsEvent;
    public static event Action<string> remoteRegistrationDidSucceedEvent;
    public static event Action<string> remoteRegistrationDidFailEvent;
    public static event Action urbanAirshipRegistrationDidSucceedEvent;
    public static event Action<string> urbanAirshipRegistrationDidFailEvent;
    public static event Action<IDictionary> remoteNotificationWasReceivedEvent;
    public static event Action<IDictionary> remoteNotificationWasReceivedAtLaunchEvent;
    public static event Action<IDictionary> localNotificationWasReceivedEvent;
    public static event Action<IDictionary> localNotificationWasReceivedAtLaunchEvent;
    public static event Action<string> mailComposerFinishedWithResultEvent;
    public static event Action<string> smsComposerFinishedWithResultEvent;
    public static event Action<string> pushRegistrationCompletedEvent;

    static string s_DeviceToken;

    static SundryManager()
    {
        Initialize(typeof(SundryManager));
    }

    public static string deviceToken
    {
        get { return s_DeviceToken; }
        set { s_DeviceToken = value; }
    }

    // The answers, one method per message the plug-in sends.

    void dismissingViewController(string unused)
    {
        if (dismissingViewControllerEvent != null)
            dismissingViewControllerEvent();
    }

    void imagePickerDidCancel(string unused)
    {
        if (imagePickerDidCancelEvent != null)
            imagePickerDidCancelEvent();
    }

    void imageSavedToDocuments(string path)
    {
        if (imageSavedToDocumentsEvent != null)
            imageSavedToDocumentsEvent(path);
    }

    void saveImageToPhotoAlbumFailed(string error)
    {
        EventGuard.Raise(saveImageToPhotoAlbumFailedEvent, error);
    }

    void saveImageToPhotoAlbumSucceeded(string unused)
    {
        EventGuard.Raise(saveImageToPhotoAlbumSucceededEvent);
    }

    void alertViewClickedButton(string title)
    {
        if (alertViewClickedButtonEvent != null)
            alertViewClickedButtonEvent(title);
    }

    void alertPromptCancelled(string unused)
    {
        if (alertPromptCancelledEvent != null)
            alertPromptCancelledEvent();
    }

    void alertPromptEnteredText(string text)
    {
        string[] parts = text.Split(new[] { kPromptSeparator }, StringSplitOptions.None);
        if (parts.Length == 1 && alertPromptEnteredTextEvent != null)
            alertPromptEnteredTextEvent(parts[0]);
        else if (parts.Length == 2 && alertPromptEnteredTwoTextsEvent != null)
            alertPromptEnteredTwoTextsEvent(parts[0], parts[1]);
    }

    void remoteRegistrationDidSucceed(string token)
    {
        deviceToken = token;
        if (remoteRegistrationDidSucceedEvent != null)
            remoteRegistrationDidSucceedEvent(token);
        if (pushRegistrationKey != null)
            StartCoroutine(PostDeviceToken());
    }

    void remoteRegistrationDidFail(string error)
    {
        if (remoteRegistrationDidFailEvent != null)
            remoteRegistrationDidFailEvent(error);
    }

    void urbanAirshipRegistrationDidSucceed(string unused)
    {
        if (urbanAirshipRegistrationDidSucceedEvent != null)
            urbanAirshipRegistrationDidSucceedEvent();
    }

    void urbanAirshipRegistrationDidFail(string error)
    {
        if (urbanAirshipRegistrationDidFailEvent != null)
            urbanAirshipRegistrationDidFailEvent(error);
    }

    // The direct notification events decode only for a listener.
    void remoteNotificationWasReceived(string json)
    {
        if (remoteNotificationWasReceivedEvent != null)
            remoteNotificationWasReceivedEvent(json.DecodeToDictionary());
    }

    void remoteNotificationWasReceivedAtLaunch(string json)
    {
        if (remoteNotificationWasReceivedAtLaunchEvent != null)
            remoteNotificationWasReceivedAtLaunchEvent(json.DecodeToDictionary());
    }

    void localNotificationWasReceived(string json)
    {
        EventGuard.Raise(localNotificationWasReceivedEvent, (IDictionary)json.DecodeToDictionary());
    }

    void localNotificationWasReceivedAtLaunch(string json)
    {
        EventGuard.Raise(localNotificationWasReceivedAtLaunchEvent, (IDictionary)json.DecodeToDictionary());
    }

    void mailComposerFinishedWithResult(string result)
    {
        if (mailComposerFinishedWithResultEvent != null)
            mailComposerFinishedWithResultEvent(result);
    }

    void smsComposerFinishedWithResult(string result)
    {
        if (smsComposerFinishedWithResultEvent != null)
            smsComposerFinishedWithResultEvent(result);
    }

    /// Reports the device token to the registration URL; each value is
    /// escaped before it goes into the URL.
    public IEnumerator PostDeviceToken()
    {
        string format = KitSettings.Endpoint(DeviceTokenRole, kDefaultDeviceTokenFormat);
        string url = string.Format(CultureInfo.InvariantCulture, format, WWW.EscapeURL(pushRegistrationKey),
                                   WWW.EscapeURL(SystemInfo.deviceUniqueIdentifier), WWW.EscapeURL(deviceToken));
        if (pushRegistrationTags != null && pushRegistrationTags.Length > 0)
        {
            string[] tags = new string[pushRegistrationTags.Length];
            for (int i = 0; i < tags.Length; i++)
                tags[i] = WWW.EscapeURL(pushRegistrationTags[i]);
            url += kTagPrefix + string.Join(kTagSeparator, tags);
        }
        using (WWW request = new WWW(url))
        {
            yield return request;
            if (pushRegistrationCompletedEvent != null)
                pushRegistrationCompletedEvent(request.error);
        }
    }

    /// Loads an image over the web; the texture, or an error text, goes to
    /// the callbacks.
    public static IEnumerator DownloadTexture(string url, Action<Texture2D> onSuccess, Action<string> onError)
    {
        using (WWW request = new WWW(url))
        {
            yield return request;
            if (!string.IsNullOrEmpty(request.error))
            {
                if (onError != null)
                    onError(request.error);
                yield break;
            }
            Texture2D texture = request.texture;
            if (texture != null)
            {
                if (onSuccess != null)
                    onSuccess(texture);
            }
            else if (onError != null)
                onError(kTextureFailure);
        }
    }
}
