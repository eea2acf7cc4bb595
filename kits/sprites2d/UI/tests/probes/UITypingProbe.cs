using System.Text;
using VeltoEngine;

/// Makes two text fields over the scroll scene, a plain one and a password
/// one, drawn with a font of 0.1-unit glyphs, and prints each change of
/// what they hold or show as "uitext <frame> <field> <focused> '<text>'
/// '<shown>'", so a scenario can type into them.
public class UITypingProbe : MonoBehaviour
{
    readonly StringBuilder line = new StringBuilder(160);
    Pix2dUITextInput[] fields;
    string[] last;

    void Start()
    {
        Pix2dFontData font = new GameObject("TypingFont").AddComponent<Pix2dFontData>();
        font.characters = new Pix2dFontChar[128];
        for (int i = 0; i < font.characters.Length; ++i)
        {
            Pix2dFontChar c = new Pix2dFontChar();
            c.cornerB = new Vector3(0.1f, 0.1f, 0f);
            c.advance = 0.1f;
            font.characters[i] = c;
        }
        font.lineHeight = 0.1f;
        fields = new[] { MakeField("NameField", new Vector3(2.2f, 1.35f, 0f), false, font),
                         MakeField("SecretField", new Vector3(2.2f, 1.0f, 0f), true, font) };
        last = new string[fields.Length];
    }

    static Pix2dTextMesh Label(Transform parent, Pix2dFontData font)
    {
        GameObject go = new GameObject("Label");
        go.transform.parent = parent;
        go.transform.localPosition = new Vector3(-0.5f, 0f, 0f);
        go.AddComponent<MeshFilter>();
        go.AddComponent<MeshRenderer>();
        Pix2dTextMesh label = go.AddComponent<Pix2dTextMesh>();
        label.Font = font;
        return label;
    }

    static Pix2dUITextInput MakeField(string name, Vector3 at, bool password, Pix2dFontData font)
    {
        GameObject go = new GameObject(name);
        go.transform.position = at;
        go.AddComponent<BoxCollider2D>().size = new Vector2(1.2f, 0.25f);
        Pix2dUITextInput field = go.AddComponent<Pix2dUITextInput>();
        field.enabled = false;
        field.selectionItem = go.AddComponent<Pix2dUIItem>();
        field.inputLabel = Label(go.transform, font);
        field.cursorObject = new GameObject("Caret");
        field.cursorObject.transform.parent = go.transform;
        field.isPassword = password;
        field.enabled = true;
        return field;
    }

    void LateUpdate()
    {
        if (fields == null)
            return;
        for (int i = 0; i < fields.Length; ++i)
        {
            Pix2dUITextInput field = fields[i];
            line.Length = 0;
            line.Append(field.IsFocused ? 1 : 0).Append(" '").Append(field.Text).Append("' '")
                .Append(field.inputLabel.text).Append('\'');
            string now = line.ToString();
            if (now == last[i])
                continue;
            last[i] = now;
            Debug.Log("uitext " + Time.frameCount + " " + field.name + " " + now);
        }
    }
}
