using Screens;
using VeltoEngine;

namespace GameProbes
{
    /// A name entry panel of two text fields; the first field is edited
    /// through the first button's click, so the scenario's typing reaches its
    /// keyboard. Logs "Name FRAME shown=... text=... label=..." whenever
    /// something changes, the texts escaped.
    public class NameEntryProbe : MonoBehaviour
    {
        NameEntryPanel m_Panel;
        Pix2dUITextInput m_First;
        string m_Last;

        static Pix2dTextMesh Label(string name, Transform parent, Pix2dFontData font)
        {
            GameObject go = new GameObject(name);
            go.transform.parent = parent;
            go.AddComponent<MeshFilter>();
            go.AddComponent<MeshRenderer>();
            Pix2dTextMesh label = go.AddComponent<Pix2dTextMesh>();
            label.Font = font;
            return label;
        }

        static Pix2dUITextInput Field(string name, float x, Pix2dFontData font)
        {
            GameObject go = new GameObject(name);
            go.transform.position = new Vector3(x, 0f, 0f);
            Pix2dUITextInput made = go.AddComponent<Pix2dUITextInput>();
            made.enabled = false;
            made.selectionItem = go.AddComponent<Pix2dUIItem>();
            made.inputLabel = Label("Label", go.transform, font);
            made.placeholderLabel = Label("Placeholder", go.transform, font);
            made.placeholderText = "name";
            made.fieldLength = 100f;
            made.cursorObject = new GameObject("Caret");
            made.cursorObject.transform.parent = go.transform;
            made.enabled = true;
            return made;
        }

        void Awake()
        {
            Application.targetFrameRate = 60;
            Pix2dFontData font = new GameObject("Font").AddComponent<Pix2dFontData>();
            font.characters = new Pix2dFontChar[256];
            for (int i = 0; i < font.characters.Length; ++i)
                font.characters[i] = new Pix2dFontChar { cornerB = new Vector3(0.1f, 0.1f, 0f), advance = 0.1f };
            font.lineHeight = 0.1f;
            m_First = Field("First", 0f, font);
            m_Panel = new GameObject("Entry").AddComponent<NameEntryPanel>();
            m_Panel.inputs = new[] { m_First, Field("Second", 5f, font) };
            m_Panel.firstButton = new GameObject("FirstButton").AddComponent<MenuButton>();
            m_Panel.secondButton = new GameObject("SecondButton").AddComponent<MenuButton>();
            m_Panel.panel = new GameObject("Panel").AddComponent<MenuButton>();
            m_Panel.panel.gameObject.SetActive(false);
        }

        void Update()
        {
            if (Time.frameCount == 5)
                m_Panel.firstButton.Clicked.Send();
            string now = "shown=" + m_Panel.IsShown() + " focused=" + m_First.IsFocused + " text=" +
                         System.Uri.EscapeDataString(m_First.Text) + " label=" + System.Uri.EscapeDataString(m_First.inputLabel.text);
            if (now != m_Last)
            {
                m_Last = now;
                Debug.Log("Name " + Time.frameCount + " " + now);
            }
        }
    }
}
