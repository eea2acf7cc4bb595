using VeltoEngine;

/// A test button for the face cam: asks for the recording permission, then
/// starts and stops the session. A refusal shows a message in the middle of
/// the screen, once. The button is an immediate-mode GUI button.
public class FaceCamTestButtons : MonoBehaviour
{
    public const string MessageObjectName = "FaceCamPermissionMessage";
    public const string RefusedText = "The face cam may not record: the permission was refused.";

    public GameObject messageObject;
    public bool permissionGranted;

    void Awake()
    {
        DontDestroyOnLoad(gameObject);
    }

    void OnEnable()
    {
        Reelcast.FaceCamRecordingPermission += OnRecordingPermission;
    }

    void OnDisable()
    {
        Reelcast.FaceCamRecordingPermission -= OnRecordingPermission;
    }

    void OnGUI()
    {
        Rect button = new Rect(Screen.width - 10 - 158, 10, 158, 48);
        if (!permissionGranted)
        {
            if (GUI.Button(button, "Ask for the face cam"))
                Reelcast.FaceCamRequestRecordingPermission();
            return;
        }
        bool running = Reelcast.FaceCamIsSessionRunning();
        if (GUI.Button(button, running ? "Stop the face cam" : "Start the face cam"))
        {
            if (running)
                Reelcast.FaceCamStopSession();
            else
                Reelcast.FaceCamStartSession();
        }
    }

    void OnRecordingPermission(bool granted)
    {
        permissionGranted = granted;
        if (granted || messageObject != null)
            return;
        messageObject = new GameObject(MessageObjectName, typeof(GUIText));
        messageObject.transform.position = new Vector3(0.5f, 0.5f, 0f);
        GUIText message = messageObject.GetComponent<GUIText>();
        if (message == null)
            return;
        message.text = RefusedText;
        message.alignment = TextAlignment.Center;
        message.anchor = TextAnchor.MiddleCenter;
    }
}
