namespace VeltoEngine
{
    /// The window that asks the user to allow a pending capture request
    /// (camera, microphone or both) and answers it through
    /// Application.ReplyToUserAuthorizationRequest. The user-authorization
    /// manager makes it on a hidden game object while a request is pending
    /// and removes it after the reply; the GUI pass then sends GUI events to
    /// it alone.
    internal sealed class UserAuthorizationDialog : MonoBehaviour
    {
        const int Width = 385;
        const int Height = 155;
        const string IconName = "WarningSign.psd";
        const string BoxTexture = "GameSkin/box.png";
        const string ButtonTexture = "GameSkin/button.png";
        const string ButtonHoverTexture = "GameSkin/button hover.png";
        const string ButtonActiveTexture = "GameSkin/button active.png";
        const string WindowTexture = "GameSkin/window.png";
        const string MessageAreaStyle = "box";
        const string Title = "Authorization Request";
        const string TooSmall = "Screen is too small to display the user authorization dialog; the request is denied.";
        const string BothText = "This content would like to use your computer's web camera and microphone.\nThese images and sounds may be recorded.";
        const string CameraText = "This content would like to use your computer's web camera.\nThese images may be recorded.";
        const string MicrophoneText = "This content would like to use your computer's microphone.\nThese sounds may be recorded.";
        const string UnknownText = "This content asks for an authorization this player does not know.";
        const string DenyCaption = "Deny";
        const string AlwaysAllowCaption = "Always Allow for this Site";
        const string AllowCaption = "Allow";

        static readonly Color Grey = new Color(0.9f, 0.9f, 0.9f, 1f);
        static readonly Color White = new Color(1f, 1f, 1f, 1f);

        Texture2D m_RequestIcon;
        Rect m_WindowRect;

        void Start()
        {
            m_RequestIcon = Resources.GetBuiltinResource(typeof(Texture2D), IconName) as Texture2D;
            if (Screen.width < Width || Screen.height < Height)
            {
                Debug.LogError(TooSmall);
                Application.ReplyToUserAuthorizationRequest(false);
            }
            m_WindowRect = new Rect(Screen.width / 2 - 192, Screen.height / 2 - 77, Width, Height);
        }

        static Texture2D Background(string name)
        {
            // A resource of another type fails here with the runtime's
            // invalid-cast error.
            return (Texture2D)Resources.GetBuiltinResource(typeof(Texture2D), name);
        }

        static void Offsets(RectOffset offset, int left, int right, int top, int bottom)
        {
            offset.left = left;
            offset.right = right;
            offset.top = top;
            offset.bottom = bottom;
        }

        static GUISkin MakeSkin()
        {
            // A new skin on every call; nothing is cached. Made by its class:
            // the player finds a script by class name only among the scripts
            // its data lists, and the built-in GUISkin script is not one of
            // them, so CreateInstance("GUISkin") would make nothing.
            GUISkin skin = ScriptableObject.CreateInstance(typeof(GUISkin)) as GUISkin;
            GUIStyle box = skin.box;
            box.normal.background = Background(BoxTexture);
            box.normal.textColor = Grey;
            Offsets(box.border, 6, 6, 6, 6);
            Offsets(box.padding, 6, 6, 4, 4);
            Offsets(box.margin, 4, 4, 4, 4);

            GUIStyle button = skin.button;
            button.normal.background = Background(ButtonTexture);
            button.normal.textColor = Grey;
            button.hover.background = Background(ButtonHoverTexture);
            button.hover.textColor = White;
            button.active.background = Background(ButtonActiveTexture);
            button.active.textColor = Grey;
            Offsets(button.border, 6, 6, 6, 6);
            Offsets(button.padding, 8, 8, 4, 4);
            Offsets(button.margin, 4, 4, 4, 4);

            GUIStyle label = skin.label;
            label.normal.textColor = Grey;
            Offsets(label.padding, 6, 6, 4, 4);
            Offsets(label.margin, 4, 4, 4, 4);
            label.alignment = TextAnchor.UpperLeft;

            GUIStyle window = skin.window;
            window.normal.background = Background(WindowTexture);
            window.normal.textColor = White;
            Offsets(window.border, 8, 8, 18, 8);
            Offsets(window.padding, 8, 8, 20, 5);
            window.alignment = TextAnchor.UpperCenter;
            window.contentOffset = new Vector2(0, -18);
            return skin;
        }

        void OnGUI()
        {
            GUISkin previous = GUI.skin;
            try
            {
                GUI.skin = MakeSkin();
                m_WindowRect = GUI.Window(0, m_WindowRect, DrawDialogWindow, Title);
            }
            finally
            {
                GUI.skin = previous;
            }
        }

        void DrawDialogWindow(int windowID)
        {
            int mode = Application.GetUserAuthorizationRequestMode();
            GUILayout.FlexibleSpace();
            GUI.backgroundColor = new Color(0.9f, 0.9f, 0.9f, 0.7f);
            GUILayout.BeginHorizontal(GUI.skin.GetStyle(MessageAreaStyle));
            GUILayout.FlexibleSpace();
            GUILayout.BeginVertical();
            GUILayout.FlexibleSpace();
            GUILayout.Label(m_RequestIcon);
            GUILayout.FlexibleSpace();
            GUILayout.EndVertical();
            GUILayout.FlexibleSpace();
            GUILayout.BeginVertical();
            GUILayout.FlexibleSpace();
            string text = MessageFor(mode);
            if (text == null)
            {
                // Any other mode: say so and stop before the buttons; the
                // groups opened above stay open and the request cannot be
                // answered from here.
                GUILayout.Label(UnknownText);
                return;
            }
            GUILayout.Label(text);
            GUILayout.FlexibleSpace();
            GUILayout.EndVertical();
            GUILayout.FlexibleSpace();
            GUILayout.EndHorizontal();
            GUI.backgroundColor = White;
            GUILayout.BeginHorizontal();
            if (GUILayout.Button(DenyCaption))
                Application.ReplyToUserAuthorizationRequest(false);
            GUILayout.FlexibleSpace();
            if (GUILayout.Button(AlwaysAllowCaption))
                Application.ReplyToUserAuthorizationRequest(true, true);
            GUILayout.Space(5);
            if (GUILayout.Button(AllowCaption))
                Application.ReplyToUserAuthorizationRequest(true);
            GUILayout.EndHorizontal();
            GUILayout.FlexibleSpace();
        }

        static string MessageFor(int mode)
        {
            switch (mode)
            {
                case 3: return BothText;
                case 1: return CameraText;
                case 2: return MicrophoneText;
                default: return null;
            }
        }
    }
}
