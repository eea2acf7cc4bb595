using RestKit;
using VeltoEngine;

/// The second demo screen of the utility plug-in: the inline web view,
/// the badge, the status bar and the contacts.
public class SundryDemoGUITwo : DemoGUIBase
{
    public const string NextScene = "SundryDemoThree";

    void OnGUI()
    {
        BeginColumn();
        if (GUILayout.Button("Show the inline web view"))
        {
            SundryBinding.InlineWebViewShow(10, 80, 300, 200);
            SundryBinding.InlineWebViewSetUrl("https://example.invalid/inline");
        }
        if (GUILayout.Button("Close the inline web view"))
            SundryBinding.InlineWebViewClose();
        if (GUILayout.Button("Load another page"))
            SundryBinding.InlineWebViewSetUrl("https://example.invalid/other");
        if (GUILayout.Button("Move the inline web view"))
            SundryBinding.InlineWebViewSetFrame(40, 120, 240, 160);
        EndColumnAndToggle(true);

        if (GUILayout.Button("Badge count"))
            Debug.Log("Badge count: " + SundryBinding.GetBadgeCount());
        if (GUILayout.Button("Set the badge to 3"))
            SundryBinding.SetBadgeCount(3);
        if (GUILayout.Button("Status bar orientation"))
            Debug.Log("Status bar: " + SundryBinding.GetStatusBarOrientation());
        if (GUILayout.Button("Contacts"))
            KitUtils.LogObject(SundryBinding.GetContacts(0, 20));
        EndColumn();

        if (BottomRightButton("Next", 150))
            Application.LoadLevelAsync(NextScene);
    }
}
