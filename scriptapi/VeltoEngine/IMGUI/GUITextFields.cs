namespace VeltoEngine
{
    public partial class GUI
    {
        // ----- Text fields: edited through the on-screen keyboard -----

        public static string TextField(Rect position, string text) { return DoTextFieldText(position, text, false, -1, skin.textField); }
        public static string TextField(Rect position, string text, int maxLength) { return DoTextFieldText(position, text, false, maxLength, skin.textField); }
        public static string TextField(Rect position, string text, GUIStyle style) { return DoTextFieldText(position, text, false, -1, style); }
        // With both a maximum length and a style the field edits several lines,
        // unlike its siblings; kept so.
        public static string TextField(Rect position, string text, int maxLength, GUIStyle style) { return DoTextFieldText(position, text, true, maxLength, style); }

        public static string TextField(Rect position, GUIContent content, int maxLength, GUIStyle style)
        {
            GUIContent temp = GUIContent.Temp(content.text, content.image);
            int id = GUIUtility.GetControlID(FocusType.Keyboard, position);
            DoTextField(position, id, temp, false, maxLength, style, null, '\0');
            return temp.text;
        }

        public static string TextArea(Rect position, string text) { return DoTextFieldText(position, text, true, -1, skin.textArea); }
        public static string TextArea(Rect position, string text, int maxLength) { return DoTextFieldText(position, text, true, maxLength, skin.textArea); }
        public static string TextArea(Rect position, string text, GUIStyle style) { return DoTextFieldText(position, text, true, -1, style); }
        // The reverse of the text field's four-argument form: one line; kept so.
        public static string TextArea(Rect position, string text, int maxLength, GUIStyle style) { return DoTextFieldText(position, text, false, maxLength, style); }

        static string DoTextFieldText(Rect position, string text, bool multiline, int maxLength, GUIStyle style)
        {
            GUIContent content = GUIContent.Temp(text);
            int id = GUIUtility.GetControlID(FocusType.Keyboard, position);
            DoTextField(position, id, content, multiline, maxLength, style, null, '\0');
            return content.text;
        }

        public static string PasswordField(Rect position, string password, char maskChar)
        {
            return PasswordField(position, password, maskChar, -1, skin.textField);
        }
        public static string PasswordField(Rect position, string password, char maskChar, int maxLength)
        {
            return PasswordField(position, password, maskChar, maxLength, skin.textField);
        }
        public static string PasswordField(Rect position, string password, char maskChar, GUIStyle style)
        {
            return PasswordField(position, password, maskChar, -1, style);
        }

        public static string PasswordField(Rect position, string password, char maskChar, int maxLength, GUIStyle style)
        {
            string shown = PasswordFieldGetStrToShow(password, maskChar);
            GUIContent content = GUIContent.Temp(shown);
            bool oldChanged = changed;
            changed = false;
            int id = GUIUtility.GetControlID(FocusType.Keyboard);
            DoTextField(position, id, content, false, maxLength, style, password, maskChar);
            string result = changed ? content.text : password;
            changed = changed || oldChanged;
            return result;
        }

        internal static string PasswordFieldGetStrToShow(string password, char maskChar)
        {
            EventType type = Event.current.type;
            if (type == EventType.Repaint || type == EventType.MouseDown)
                return MaskString(password, maskChar);
            return password;
        }

        // Mask strings by length, so that a steady repaint allocates nothing.
        static string s_MaskString = string.Empty;
        static char s_MaskChar;

        static string MaskString(string password, char maskChar)
        {
            int length = password == null ? 0 : password.Length;
            if (s_MaskString.Length != length || s_MaskChar != maskChar)
            {
                s_MaskString = new string(maskChar, length);
                s_MaskChar = maskChar;
            }
            return s_MaskString;
        }

        static string CutToLength(string text, int maxLength)
        {
            if (maxLength >= 0 && text != null && text.Length > maxLength)
                return text.Substring(0, maxLength);
            return text;
        }

        internal static void DoTextField(Rect position, int id, GUIContent content, bool multiline, int maxLength,
                                         GUIStyle style, string secureText, char maskChar)
        {
            content.text = CutToLength(content.text, maxLength);
            GUIUtility.CheckOnGUI();
            TextEditor editor = (TextEditor)GUIUtility.GetStateObject(typeof(TextEditor), id);
            editor.content.text = content.text;
            editor.SaveBackup();
            editor.position = position;
            editor.style = style;
            editor.multiline = multiline;
            editor.controlID = id;
            // Copying and cutting a password are refused.
            editor.isPasswordField = secureText != null;
            editor.ClampPos();
            Event evt = Event.current;
            if (GUIUtility.keyboardControl == id && evt.type != EventType.Layout)
                editor.UpdateScrollOffsetIfNeeded();
            switch (evt.type)
            {
                case EventType.MouseDown:
                    if (!position.Contains(evt.mousePosition))
                        break;
                    GUIUtility.hotControl = id;
                    if (hotTextFieldID != -1 && hotTextFieldID != id)
                    {
                        TextEditor previous = (TextEditor)GUIUtility.GetStateObject(typeof(TextEditor), hotTextFieldID);
                        previous.keyboardOnScreen = null;
                    }
                    hotTextFieldID = id;
                    if (GUIUtility.keyboardControl != id)
                        GUIUtility.keyboardControl = id;
                    editor.keyboardOnScreen = TouchScreenKeyboard.Open(secureText ?? content.text,
                                                                       TouchScreenKeyboardType.Default, true,
                                                                       multiline, secureText != null);
                    evt.Use();
                    break;
                case EventType.MouseUp:
                    // A press takes the hot control; give it back on the release,
                    // or no other control shows hover again.
                    if (GUIUtility.hotControl == id)
                        GUIUtility.hotControl = 0;
                    break;
                case EventType.Repaint:
                    if (editor.keyboardOnScreen != null)
                    {
                        content.text = CutToLength(editor.keyboardOnScreen.text, maxLength);
                        if (editor.keyboardOnScreen.done)
                        {
                            editor.keyboardOnScreen = null;
                            changed = true;
                        }
                    }
                    string saved = content.text;
                    if (secureText != null)
                        content.text = PasswordFieldGetStrToShow(saved, maskChar);
                    style.Draw(position, content, id, false);
                    content.text = saved;
                    break;
            }
            // A password field's editor keeps neither the text nor its backup
            // once keyboard control is elsewhere.
            if (secureText != null && GUIUtility.keyboardControl != id)
                editor.ForgetText();
        }
    }
}
