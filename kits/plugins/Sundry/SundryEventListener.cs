using System.Collections;
using RestKit;
using VeltoEngine;

/// Logs every answer of the utility plug-in, one line per event, while it
/// is enabled.
public class SundryEventListener : MonoBehaviour
{
    void OnEnable()
    {
        SundryManager.dismissingViewControllerEvent += OnDismissingViewController;
        SundryManager.imagePickerDidCancelEvent += OnImagePickerDidCancel;
        SundryManager.imageSavedToDocumentsEvent += OnImageSavedToDocuments;
        SundryManager.saveImageToPhotoAlbumSucceededEvent += OnSaveImageToPhotoAlbumSucceeded;
        SundryManager.saveImageToPhotoAlbumFailedEvent += OnSaveImageToPhotoAlbumFailed;
        SundryManager.alertViewClickedButtonEvent += OnAlertViewClickedButton;
        SundryManager.alertPromptCancelledEvent += OnAlertPromptCancelled;
        SundryManager.alertPromptEnteredTextEvent += OnAlertPromptEnteredText;
        SundryManager.alertPromptEnteredTwoTextsEvent += OnAlertPromptEnteredTwoTexts;
        SundryManager.remoteRegistrationDidSucceedEvent += OnRemoteRegistrationDidSucceed;
        SundryManager.remoteRegistrationDidFailEvent += OnRemoteRegistrationDidFail;
        SundryManager.pushRegistrationCompletedEvent += OnPushRegistrationCompleted;
        SundryManager.urbanAirshipRegistrationDidSucceedEvent += OnUrbanAirshipRegistrationDidSucceed;
        SundryManager.urbanAirshipRegistrationDidFailEvent += OnUrbanAirshipRegistrationDidFail;
        SundryManager.remoteNotificationWasReceivedEvent += OnRemoteNotificationWasReceived;
        SundryManager.remoteNotificationWasReceivedAtLaunchEvent += OnRemoteNotificationWasReceivedAtLaunch;
        SundryManager.localNotificationWasReceivedEvent += OnLocalNotificationWasReceived;
        SundryManager.localNotificationWasReceivedAtLaunchEvent += OnLocalNotificationWasReceivedAtLaunch;
        SundryManager.mailComposerFinishedWithResultEvent += OnMailComposerFinishedWithResult;
        SundryManager.smsComposerFinishedWithResultEvent += OnSmsComposerFinishedWithResult;
    }

    void OnDisable()
    {
        SundryManager.dismissingViewControllerEvent -= OnDismissingViewController;
        SundryManager.imagePickerDidCancelEvent -= OnImagePickerDidCancel;
        SundryManager.imageSavedToDocumentsEvent -= OnImageSavedToDocuments;
        SundryManager.saveImageToPhotoAlbumSucceededEvent -= OnSaveImageToPhotoAlbumSucceeded;
        SundryManager.saveImageToPhotoAlbumFailedEvent -= OnSaveImageToPhotoAlbumFailed;
        SundryManager.alertViewClickedButtonEvent -= OnAlertViewClickedButton;
        SundryManager.alertPromptCancelledEvent -= OnAlertPromptCancelled;
        SundryManager.alertPromptEnteredTextEvent -= OnAlertPromptEnteredText;
        SundryManager.alertPromptEnteredTwoTextsEvent -= OnAlertPromptEnteredTwoTexts;
        SundryManager.remoteRegistrationDidSucceedEvent -= OnRemoteRegistrationDidSucceed;
        SundryManager.remoteRegistrationDidFailEvent -= OnRemoteRegistrationDidFail;
        SundryManager.pushRegistrationCompletedEvent -= OnPushRegistrationCompleted;
        SundryManager.urbanAirshipRegistrationDidSucceedEvent -= OnUrbanAirshipRegistrationDidSucceed;
        SundryManager.urbanAirshipRegistrationDidFailEvent -= OnUrbanAirshipRegistrationDidFail;
        SundryManager.remoteNotificationWasReceivedEvent -= OnRemoteNotificationWasReceived;
        SundryManager.remoteNotificationWasReceivedAtLaunchEvent -= OnRemoteNotificationWasReceivedAtLaunch;
        SundryManager.localNotificationWasReceivedEvent -= OnLocalNotificationWasReceived;
        SundryManager.localNotificationWasReceivedAtLaunchEvent -= OnLocalNotificationWasReceivedAtLaunch;
        SundryManager.mailComposerFinishedWithResultEvent -= OnMailComposerFinishedWithResult;
        SundryManager.smsComposerFinishedWithResultEvent -= OnSmsComposerFinishedWithResult;
    }

    void OnDismissingViewController()
    {
        Debug.Log("SundryEventListener: dismissingViewControllerEvent");
    }

    void OnImagePickerDidCancel()
    {
        Debug.Log("SundryEventListener: imagePickerDidCancelEvent");
    }

    void OnImageSavedToDocuments(string text)
    {
        Debug.Log("SundryEventListener: imageSavedToDocumentsEvent " + text);
    }

    void OnSaveImageToPhotoAlbumSucceeded()
    {
        Debug.Log("SundryEventListener: saveImageToPhotoAlbumSucceededEvent");
    }

    void OnSaveImageToPhotoAlbumFailed(string text)
    {
        Debug.Log("SundryEventListener: saveImageToPhotoAlbumFailedEvent " + text);
    }

    void OnAlertViewClickedButton(string text)
    {
        Debug.Log("SundryEventListener: alertViewClickedButtonEvent " + text);
    }

    void OnAlertPromptCancelled()
    {
        Debug.Log("SundryEventListener: alertPromptCancelledEvent");
    }

    void OnAlertPromptEnteredText(string text)
    {
        Debug.Log("SundryEventListener: alertPromptEnteredTextEvent " + text);
    }

    void OnAlertPromptEnteredTwoTexts(string first, string second)
    {
        Debug.Log("SundryEventListener: alertPromptEnteredTwoTextsEvent " + first + " " + second);
    }

    void OnRemoteRegistrationDidSucceed(string text)
    {
        Debug.Log("SundryEventListener: remoteRegistrationDidSucceedEvent " + text);
    }

    void OnRemoteRegistrationDidFail(string text)
    {
        Debug.Log("SundryEventListener: remoteRegistrationDidFailEvent " + text);
    }

    void OnPushRegistrationCompleted(string error)
    {
        if (error == null)
            Debug.Log("SundryEventListener: push registration succeeded");
        else
            Debug.Log("SundryEventListener: push registration failed: " + error);
    }

    void OnUrbanAirshipRegistrationDidSucceed()
    {
        Debug.Log("SundryEventListener: urbanAirshipRegistrationDidSucceedEvent");
    }

    void OnUrbanAirshipRegistrationDidFail(string text)
    {
        Debug.Log("SundryEventListener: urbanAirshipRegistrationDidFailEvent " + text);
    }

    void OnRemoteNotificationWasReceived(IDictionary payload)
    {
        Debug.Log("SundryEventListener: remoteNotificationWasReceivedEvent");
        KitUtils.LogObject(payload);
    }

    void OnRemoteNotificationWasReceivedAtLaunch(IDictionary payload)
    {
        Debug.Log("SundryEventListener: remoteNotificationWasReceivedAtLaunchEvent");
        KitUtils.LogObject(payload);
    }

    void OnLocalNotificationWasReceived(IDictionary payload)
    {
        Debug.Log("SundryEventListener: localNotificationWasReceivedEvent");
        KitUtils.LogObject(payload);
    }

    void OnLocalNotificationWasReceivedAtLaunch(IDictionary payload)
    {
        Debug.Log("SundryEventListener: localNotificationWasReceivedAtLaunchEvent");
        KitUtils.LogObject(payload);
    }

    void OnMailComposerFinishedWithResult(string text)
    {
        Debug.Log("SundryEventListener: mailComposerFinishedWithResultEvent " + text);
    }

    void OnSmsComposerFinishedWithResult(string text)
    {
        Debug.Log("SundryEventListener: smsComposerFinishedWithResultEvent " + text);
    }
}
