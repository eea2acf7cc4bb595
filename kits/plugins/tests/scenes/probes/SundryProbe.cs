using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Text;
using RestKit;
using VeltoEngine;

/// Sends the utility plug-in's answers to the "SundryManager" object, as
/// the plug-in does, and logs every event as a "sundry-probe" line; a
/// registered device token is reported to the registration URL of the
/// endpoints (VELTO_SERVICE_ENDPOINTS).
public class SundryProbe : MonoBehaviour
{
    int m_Frame;

    static void Line(string text)
    {
        Debug.Log("sundry-probe " + text);
    }

    static string Payload(IDictionary payload)
    {
        return payload == null ? "null" : TaggedJson.Tree(payload);
    }

    void Start()
    {
        SundryManager.pushRegistrationKey = "key \u00e9/1";
        SundryManager.pushRegistrationTags = new[] { "a b", "c,d" };
        SundryManager.dismissingViewControllerEvent += () => Line("dismissing");
        SundryManager.imagePickerDidCancelEvent += () => Line("picker-cancel");
        SundryManager.imageSavedToDocumentsEvent += path => Line("image-saved " + path);
        SundryManager.saveImageToPhotoAlbumSucceededEvent += () => Line("album-ok");
        SundryManager.saveImageToPhotoAlbumFailedEvent += error => Line("album-fail " + error);
        SundryManager.alertViewClickedButtonEvent += title => Line("click " + title);
        SundryManager.alertPromptCancelledEvent += () => Line("prompt-cancel");
        SundryManager.alertPromptEnteredTextEvent += text => Line("enter [" + text + "]");
        SundryManager.alertPromptEnteredTwoTextsEvent += (a, b) => Line("enter2 [" + a + "] [" + b + "]");
        SundryManager.remoteRegistrationDidSucceedEvent += token => Line("token " + token);
        SundryManager.remoteRegistrationDidFailEvent += error => Line("token-fail " + error);
        SundryManager.urbanAirshipRegistrationDidSucceedEvent += () => Line("push-ok");
        SundryManager.urbanAirshipRegistrationDidFailEvent += error => Line("push-fail " + error);
        SundryManager.remoteNotificationWasReceivedEvent += payload => Line("remote " + Payload(payload));
        SundryManager.remoteNotificationWasReceivedAtLaunchEvent += payload => Line("remote-launch " + Payload(payload));
        SundryManager.localNotificationWasReceivedEvent += payload => Line("local " + Payload(payload));
        SundryManager.localNotificationWasReceivedAtLaunchEvent += payload => Line("local-launch " + Payload(payload));
        SundryManager.mailComposerFinishedWithResultEvent += result => Line("mail " + result);
        SundryManager.smsComposerFinishedWithResultEvent += result => Line("sms " + result);
        SundryManager.pushRegistrationCompletedEvent += error => Line("registered " + (error ?? "ok"));
        SundryListener doomed = GameObject.Find("Doomed").GetComponent<SundryListener>();
        SundryManager.localNotificationWasReceivedEvent += doomed.HearLocal;
        SundryManager.remoteNotificationWasReceivedEvent += doomed.HearRemote;
        Destroy(doomed.gameObject);
        Line("device " + SystemInfo.deviceUniqueIdentifier);
    }

    static readonly string[][] s_Answers = {
        new[] { "dismissingViewController", "" },
        new[] { "imagePickerDidCancel", "" },
        new[] { "imageSavedToDocuments", "/sandbox/Documents/picked.jpg" },
        new[] { "saveImageToPhotoAlbumSucceeded", "" },
        new[] { "saveImageToPhotoAlbumFailed", "The album is full." },
        new[] { "alertViewClickedButton", "Later" },
        new[] { "alertPromptCancelled", "" },
        new[] { "alertPromptEnteredText", "Kit" },
        new[] { "alertPromptEnteredText", "" },
        new[] { "alertPromptEnteredText", "user|||pass word" },
        new[] { "alertPromptEnteredText", "a|||b|||c" },
        new[] { "remoteRegistrationDidFail", "No network." },
        new[] { "urbanAirshipRegistrationDidSucceed", "" },
        new[] { "urbanAirshipRegistrationDidFail", "Refused." },
        new[] { "remoteNotificationWasReceived", "{\"aps\":{\"alert\":\"hi\",\"badge\":2},\"k\":1.5}" },
        new[] { "remoteNotificationWasReceivedAtLaunch", "[1]" },
        new[] { "localNotificationWasReceived", "{\"alertBody\":\"Race!\",\"applicationIconBadgeNumber\":3}" },
        new[] { "localNotificationWasReceivedAtLaunch", "" },
        new[] { "mailComposerFinishedWithResult", "Sent" },
        new[] { "smsComposerFinishedWithResult", "Cancelled" },
        new[] { "remoteRegistrationDidSucceed", "0a1b2c3d" },
    };

    /// The binding's own calls on the phone player: direct results now, the
    /// user's answers from the scenario's `service sundry` lines.
    void CallBinding()
    {
        Line("binding");
        Line("language " + SundryBinding.GetCurrentLanguage());
        Line("orientation " + SundryBinding.GetStatusBarOrientation());
        Line("contacts " + SundryBinding.GetContacts(0, 10).Count);
        Line("mail-available " + SundryBinding.IsEmailAvailable());
        Line("size-missing " + SundryBinding.GetImageSize("/no/such.png"));
        SundryBinding.ShowAlertWithTitleMessageAndButtons("Rate", "Enjoying it?", new[] { "OK", "Later" });
        SundryBinding.ShowPromptWithTwoFields("Sign in", "", "user", "password", false);
        SundryBinding.ShowMailComposerWithAttachment("relative.png", "image/png", "a.png", "a@b.invalid", "S", "B",
            false);
        SundryBinding.ShowMailComposer("a@b.invalid", "Times", "Body \u00e9", true);
        SundryBinding.PromptForPhoto(300);
        SundryBinding.SetBadgeCount(3);
        Line("badge " + SundryBinding.GetBadgeCount());
    }

    void Update()
    {
        ++m_Frame;
        if (m_Frame == 10)
            CallBinding();
        if (m_Frame == 30)
        {
            string path = Application.persistentDataPath + "/picked-1.png";
            Vector2 size = SundryBinding.GetImageSize(path);
            Line("picked-size " + size.x.ToString(CultureInfo.InvariantCulture) + " " +
                size.y.ToString(CultureInfo.InvariantCulture));
        }
        if (m_Frame != 5)
            return;
        GameObject manager = GameObject.Find("SundryManager");
        Line("manager " + (manager != null) + " " + (manager.transform.parent != null));
        foreach (string[] answer in s_Answers)
            manager.SendMessage(answer[0], answer[1]);
    }
}
