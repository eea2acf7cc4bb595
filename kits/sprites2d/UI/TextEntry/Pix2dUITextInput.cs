using System.Collections;
using VeltoEngine;

/// A one-line text field drawn with a text mesh. A click on its item
/// focuses it; while focused it follows the on-screen keyboard and typed
/// characters, masks passwords, keeps the end of the text in view, shows a
/// placeholder while empty and puts a caret after the text.
public class Pix2dUITextInput : MonoBehaviour
{
    const string DefaultMask = "*";
    const char DeleteCharacter = '\b';
    const char Tab = '\t';
    const char Escape = (char)27;
    const char SpaceCode = ' ';

    public Pix2dUIItem selectionItem;
    public Pix2dTextMesh inputLabel;
    public Pix2dTextMesh placeholderLabel;
    public GameObject unselectedStateObject;
    public GameObject selectedStateObject;
    public GameObject cursorObject;
    public string placeholderText;
    public string maskCharacter = DefaultMask;
    public Pix2dUILayout fieldLayout;
    TouchScreenKeyboard keyboard;
    public event System.Action<Pix2dUITextInput> TextChanged;
    public string textChangedMessageName = "";
    public string text = "";
    public float fieldLength = 1f;
    public int maxCharacters = 30;
    public bool isPassword;
    bool isSelected;
    bool keyboardListening;
    bool placeholderShown;

    public string Text
    {
        get { return text; }
        set
        {
            if (value == text)
                return;
            text = value ?? "";
            if (text.Length > maxCharacters)
                text = text.Substring(0, System.Math.Max(0, maxCharacters));
            FormatTextForDisplay(text);
            if (isSelected)
                PlaceCursor();
        }
    }

    public bool IsFocused { get { return isSelected; } }

    /// The on-screen keyboard this input opened; a screen that closes the
    /// field may clear it.
    public TouchScreenKeyboard Keyboard { get { return keyboard; } set { keyboard = value; } }

    public Pix2dUILayout FieldLayout
    {
        get { return fieldLayout; }
        set
        {
            if (fieldLayout == value)
                return;
            if (fieldLayout != null)
                fieldLayout.Reshaped -= OnFieldReshaped;
            fieldLayout = value;
            if (fieldLayout != null)
                fieldLayout.Reshaped += OnFieldReshaped;
        }
    }

    public GameObject MessageTarget
    {
        get { return selectionItem != null ? selectionItem.sendMessageTarget : null; }
        set
        {
            if (selectionItem != null && selectionItem.sendMessageTarget != value)
                selectionItem.sendMessageTarget = value;
        }
    }

    char MaskChar { get { return string.IsNullOrEmpty(maskCharacter) ? DefaultMask[0] : maskCharacter[0]; } }

    // Focus lines name the field only: the text may be a secret.
    public void SetFocus(bool focus)
    {
        Debug.Log("Pix2d UI: text input " + name + " focus " + (focus ? "on" : "off"));
        if (!isSelected && focus)
        {
            BeginEditing();
        }
        else if (isSelected && !focus)
        {
            Debug.Log("Pix2d UI: text input " + name + " ends editing");
            EndEditing();
        }
    }

    void OnEnable()
    {
        if (fieldLayout != null)
            fieldLayout.Reshaped += OnFieldReshaped;
        if (selectionItem != null)
            selectionItem.OnClick += OnSelectionClick;
    }

    void OnDisable()
    {
        if (keyboardListening)
        {
            Pix2dUIManager manager = Pix2dUIManager.InstanceIfExists;
            if (manager != null)
                manager.FrameUpdate -= UpdateKeyboardText;
        }
        if (selectionItem != null)
            selectionItem.OnClick -= OnSelectionClick;
        keyboardListening = false;
        if (fieldLayout != null)
            fieldLayout.Reshaped -= OnFieldReshaped;
    }

    void Start()
    {
        if (selectionItem == null || inputLabel == null || cursorObject == null)
            Debug.LogError("Pix2d: text input " + name + " needs its selection item, input label and cursor object");
        // The label must hold as many characters as the input keeps.
        if (inputLabel != null && inputLabel.MaxCharacters < maxCharacters)
            inputLabel.MaxCharacters = maxCharacters;
        RefreshStateObjects();
        ShowPlaceholder();
    }

    void OnSelectionClick() { SetFocus(true); }

    void FormatTextForDisplay(string s)
    {
        if (inputLabel == null)
            return;
        if (isPassword)
            s = new string(MaskChar, s.Length);
        s = VisibleEnd(s);
        if (s.Length == 0 && !keyboardListening)
            ShowPlaceholder();
        else
            HidePlaceholder();
    }

    /// Shows the longest end of s that fits the field (nothing when the
    /// field has no length) and returns it. One measure finds the cut; the
    /// drawn width has the last word.
    string VisibleEnd(string s)
    {
        if (fieldLength <= 0f)
            s = "";
        else if (DrawnWidth(s) > fieldLength)
            s = s.Substring(FirstFittingStart(s));
        ShowOnLabel(s);
        while (s.Length > 0 && RenderedWidth() > fieldLength)
        {
            s = s.Substring(1);
            ShowOnLabel(s);
        }
        return s;
    }

    void ShowOnLabel(string s)
    {
        inputLabel.text = s;
        Pix2dTextMesh.Commit();
    }

    float DrawnWidth(string s)
    {
        return inputLabel.MeasureString(s).x * Mathf.Abs(inputLabel.transform.lossyScale.x);
    }

    /// The smallest start whose tail fits: widths shrink as the start moves right.
    int FirstFittingStart(string s)
    {
        int low = 1, high = s.Length;
        while (low < high)
        {
            int mid = (low + high) / 2;
            if (DrawnWidth(s.Substring(mid)) <= fieldLength)
                high = mid;
            else
                low = mid + 1;
        }
        return low;
    }

    float RenderedWidth()
    {
        Renderer shown = inputLabel.GetComponent<Renderer>();
        return shown != null ? 2f * shown.bounds.extents.x : 0f;
    }

    void ShowPlaceholder()
    {
        if (placeholderShown)
            return;
        placeholderShown = true;
        if (placeholderLabel != null)
        {
            placeholderLabel.text = placeholderText;
            Pix2dTextMesh.Commit();
            placeholderLabel.gameObject.SetActive(true);
        }
        if (inputLabel != null)
            inputLabel.gameObject.SetActive(false);
    }

    void HidePlaceholder()
    {
        if (!placeholderShown)
            return;
        placeholderShown = false;
        if (placeholderLabel != null)
            placeholderLabel.gameObject.SetActive(false);
        if (inputLabel != null)
            inputLabel.gameObject.SetActive(true);
    }

    void RefreshStateObjects()
    {
        if (unselectedStateObject != null)
            unselectedStateObject.SetActive(!isSelected);
        if (selectedStateObject != null)
            selectedStateObject.SetActive(isSelected);
        if (cursorObject != null)
            cursorObject.SetActive(isSelected);
    }

    /// The caret goes just after the drawn text, on the side the label's
    /// anchor grows towards.
    void PlaceCursor()
    {
        if (cursorObject == null || inputLabel == null)
            return;
        float m = 1f, gap = 0.002f;
        int column = inputLabel.Anchor % 3;
        if (column == 0)
        {
            m = 2f;
        }
        else if (column == 2)
        {
            m = -2f;
            gap = 0.012f;
        }
        if (text.Length > 0 && text[text.Length - 1] == SpaceCode)
        {
            // A trailing space has no drawn width: its advance stands in.
            Pix2dFontData font = inputLabel.Font != null ? inputLabel.Font.Resolved : null;
            if (font != null)
            {
                font.BuildDictionary();
                gap += Pix2dTextGeomGen.Lookup(font, SpaceCode).advance * inputLabel.Scale.x / 2f;
            }
        }
        Renderer shown = inputLabel.GetComponent<Renderer>();
        float extent = shown != null ? shown.bounds.extents.x : 0f;
        Transform caret = cursorObject.transform;
        Vector3 p = caret.localPosition;
        p.x = inputLabel.transform.localPosition.x + (extent + gap) * m;
        caret.localPosition = p;
    }

    void BeginEditing()
    {
        Debug.Log("Pix2d UI: text input " + name + " begins editing");
        if (text.Length == 0)
            HidePlaceholder();
        isSelected = true;
        if (!keyboardListening)
            Pix2dUIManager.Instance.FrameUpdate += UpdateKeyboardText;
        keyboardListening = true;
        RefreshStateObjects();
        PlaceCursor();
        RuntimePlatform platform = Application.platform;
        if (platform == RuntimePlatform.WindowsEditor || platform == RuntimePlatform.OSXEditor)
            return;
        TouchScreenKeyboard.hideInput = true;
        if (keyboard != null && keyboard.active)
            keyboard.text = text;
        else
            // A password opens the keyboard secure, so the platform neither
            // shows nor keeps what is typed.
            keyboard = TouchScreenKeyboard.Open(text, TouchScreenKeyboardType.Default, false, false, isPassword, false, "");
        StartCoroutine(KeyboardLoop());
    }

    IEnumerator KeyboardLoop()
    {
        while (keyboard != null && !keyboard.done && keyboard.active)
        {
            Text = keyboard.text;
            yield return null;
        }
        if (keyboard != null)
            Text = keyboard.text;
        if (isSelected)
        {
            Debug.Log("Pix2d UI: text input " + name + " lost its keyboard and ends editing");
            EndEditing();
        }
    }

    void EndEditing()
    {
        if (text.Length == 0)
            ShowPlaceholder();
        isSelected = false;
        if (keyboardListening)
            Pix2dUIManager.Instance.FrameUpdate -= UpdateKeyboardText;
        keyboardListening = false;
        RefreshStateObjects();
        StopAllCoroutines();
    }

    void UpdateKeyboardText()
    {
        string t = text;
        bool changed = false;
        string typed = Input.inputString;
        for (int i = 0; i < typed.Length; ++i)
        {
            char c = typed[i];
            if (c == DeleteCharacter)
            {
                if (t.Length > 0)
                {
                    t = t.Substring(0, t.Length - 1);
                    changed = true;
                }
            }
            else if (c == '\n' || c == '\r' || c == Tab || c == Escape)
            {
                continue;
            }
            else
            {
                t += c;
                changed = true;
            }
        }
        if (keyboard != null && keyboard.active && keyboard.text != text)
        {
            t = keyboard.text;
            changed = true;
        }
        if (!changed)
            return;
        Text = t;
        if (TextChanged != null)
            TextChanged(this);
        GameObject target = MessageTarget;
        if (target != null && !string.IsNullOrEmpty(textChangedMessageName))
            target.SendMessage(textChangedMessageName, this, SendMessageOptions.RequireReceiver);
    }

    void OnFieldReshaped(Vector3 dMin, Vector3 dMax)
    {
        fieldLength += dMax.x - dMin.x;
        string kept = text;
        text = "";
        Text = kept;
    }
}
