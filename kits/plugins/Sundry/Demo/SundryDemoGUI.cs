using System;
using VeltoEngine;

/// The first demo screen of the utility plug-in: language and locale,
/// alerts, prompts, a web page, the composers and screenshots.
public class SundryDemoGUI : DemoGUIBase
{
    public const string NextScene = "SundryDemoTwo";
    static Action<string> s_ScreenshotSaved;

    static Action<string> ScreenshotSaved
    {
        get
        {
            if (s_ScreenshotSaved == null)
                s_ScreenshotSaved = path => Debug.Log("Screenshot saved to " + path);
            return s_ScreenshotSaved;
        }
    }

    void Start()
    {
        SundryBinding.SetPopoverPoint(500, 200);
    }

    void OnGUI()
    {
        BeginColumn();
        if (GUILayout.Button("Current language"))
            Debug.Log("Current language: " + SundryBinding.GetCurrentLanguage());
        if (GUILayout.Button("Locale values"))
            Debug.Log("Locale: " + SundryBinding.LocaleObjectForKey(true, "languageCode") + ", " +
                SundryBinding.LocaleObjectForKey(true, "decimalSeparator"));
        if (GUILayout.Button("Localized string"))
            Debug.Log("Localized: " + SundryBinding.GetLocalizedString("demo.greeting", "Hello"));
        if (GUILayout.Button("Alert, one button"))
            SundryBinding.ShowAlertWithTitleMessageAndButtons("Demo", "One button", "OK");
        if (GUILayout.Button("Alert, three buttons"))
            SundryBinding.ShowAlertWithTitleMessageAndButtons("Demo", "Three buttons", new[] { "One", "Two", "Three" });
        if (GUILayout.Button("Prompt, one field"))
            SundryBinding.ShowPromptWithOneField("Demo", "Your name", "name", false);
        EndColumnAndToggle(true);

        if (GUILayout.Button("Prompt, two fields"))
            SundryBinding.ShowPromptWithTwoFields("Demo", "Sign in", "user", "password", false);
        if (GUILayout.Button("Web page"))
            SundryBinding.ShowWebPage("https://example.invalid/demo", true);
        if (GUILayout.Button("Mail composer"))
            SundryBinding.ShowMailComposer("rider@example.invalid", "Demo", "A demo mail", false);
        if (SundryBinding.IsSMSAvailable() && GUILayout.Button("Text message"))
            SundryBinding.ShowSMSComposer("A demo message");
        if (GUILayout.Button("Mail a screenshot"))
            StartCoroutine(SundryBinding.ShowMailComposerWithScreenshot("rider@example.invalid", "Screenshot", "Attached", false));
        if (GUILayout.Button("Save a screenshot"))
            StartCoroutine(SundryBinding.SaveScreenshotToDocuments("demo-screenshot.png", ScreenshotSaved));
        EndColumn();

        if (BottomRightButton("Next", 150))
            Application.LoadLevelAsync(NextScene);
    }
}
