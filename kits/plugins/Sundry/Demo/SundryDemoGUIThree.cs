using System.Collections;
using VeltoEngine;

/// The third demo screen of the utility plug-in: activity views, reviews,
/// notifications and push registration, photos and the saved image.
public class SundryDemoGUIThree : DemoGUIBase
{
    public const string NextScene = "SundryDemo";
    const string kNoImage = "Save or pick an image first.";

    string lastSavedImagePath;

    void OnEnable()
    {
        SundryManager.imageSavedToDocumentsEvent += OnImageSaved;
    }

    void OnDisable()
    {
        SundryManager.imageSavedToDocumentsEvent -= OnImageSaved;
    }

    void OnImageSaved(string path)
    {
        lastSavedImagePath = path;
    }

    IEnumerator HideActivityViewLater()
    {
        yield return new WaitForSeconds(2f);
        SundryBinding.HideActivityView();
    }

    void OnGUI()
    {
        BeginColumn();
        if (GUILayout.Button("Activity view"))
        {
            SundryBinding.ShowActivityView();
            StartCoroutine(HideActivityViewLater());
        }
        if (GUILayout.Button("Bezel view"))
        {
            SundryBinding.ShowBezelActivityViewWithLabel("Working");
            StartCoroutine(HideActivityViewLater());
        }
        if (GUILayout.Button("Ask for a review"))
            SundryBinding.AskForReviewImmediately("Enjoying the ride?", "Please rate the game.", "000000000");
        if (GUILayout.Button("Store review page"))
            SundryBinding.OpenAppStoreReviewPage("000000000");
        if (GUILayout.Button("Register for notifications"))
            SundryBinding.RegisterForRemoteNotifications(1 | 2 | 4);
        if (GUILayout.Button("Enabled notification types"))
            Debug.Log("Notification types: " + SundryBinding.GetEnabledRemoteNotificationTypes());
        if (GUILayout.Button("Post the push registration"))
            StartCoroutine(SundryBinding.PostPushRegistration("demo-token", "demo-alias", null, request =>
                Debug.Log(request.error != null ? "Push registration: " + request.error : "Push registration: " + request.text)));
        EndColumnAndToggle(true);

        if (GUILayout.Button("Push credentials"))
            SundryBinding.SetUrbanAirshipCredentials("demo-key", "demo-secret", "demo-alias");
        if (GUILayout.Button("Push token registration"))
            SundryBinding.SetPushTokenRegistration("demo-key");
        if (GUILayout.Button("Pick a photo"))
            SundryBinding.PromptForPhoto(0.25f);
        if (GUILayout.Button("Pick photos"))
            SundryBinding.PromptForMultiplePhotos(3, 0.25f, 0.8f);
        if (GUILayout.Button("Show the saved image"))
        {
            if (!HaveImage())
            {
                EndColumn();
                return;
            }
            StartCoroutine(SundryManager.DownloadTexture("file://" + lastSavedImagePath, texture =>
                GetComponent<Renderer>().material.mainTexture = texture, error =>
                {
                    SundryBinding.ShowAlertWithTitleMessageAndButtons("Demo", error, "OK");
                    Debug.Log("The saved image did not load: " + error);
                }));
        }
        if (GUILayout.Button("Save the image to the album"))
        {
            if (!HaveImage())
            {
                EndColumn();
                return;
            }
            SundryBinding.SaveImageToPhotoAlbum(lastSavedImagePath);
        }
        if (GUILayout.Button("Size of the saved image"))
        {
            if (!HaveImage())
            {
                EndColumn();
                return;
            }
            Debug.Log("Image size: " + SundryBinding.GetImageSize(lastSavedImagePath));
        }
        EndColumn();

        if (BottomRightButton("Next", 150))
            Application.LoadLevelAsync(NextScene);
    }

    /// Without a saved image an alert says so; the caller then closes the
    /// column and ends the frame's buttons.
    bool HaveImage()
    {
        if (lastSavedImagePath != null)
            return true;
        SundryBinding.ShowAlertWithTitleMessageAndButtons("Demo", kNoImage, "OK");
        return false;
    }
}
