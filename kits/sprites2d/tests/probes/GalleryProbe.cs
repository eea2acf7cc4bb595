using System.Reflection;
using System.Text;
using VeltoEngine;

/// Prints every sprite's mesh once the scene has drawn: vertices, uvs,
/// colours and indices, as the oracle recomputes them from the sources.
public class GalleryProbe : MonoBehaviour
{
    // A font stub, in the variants scene: its resolved variant is printed.
    public Pix2dFontData font;
    int frames;

    void Awake()
    {
        string platform = System.Environment.GetEnvironmentVariable("PIX2D_PLATFORM");
        if (!string.IsNullOrEmpty(platform))
            Pix2dSystem.CurrentPlatform = platform;
    }

    void LateUpdate()
    {
        if (++frames != 2)
            return;
        foreach (Object found in Object.FindObjectsOfType(typeof(Pix2dBaseSprite)))
        {
            Pix2dBaseSprite sprite = (Pix2dBaseSprite)found;
            Mesh mesh = sprite.GetComponent<MeshFilter>().sharedMesh;
            StringBuilder b = new StringBuilder("mesh ").Append(sprite.name);
            if (mesh == null)
            {
                ProbeLog.Line(b.Append(" none").ToString());
                continue;
            }
            ProbeLog.AppendMesh(b, mesh);
            ProbeLog.Line(b.ToString());
        }
        if (font != null)
            PrintFontVariants();
        ProbeLog.Line("done");
    }

    static Pix2dTextMesh OffScreenText(string name, Pix2dFontData withFont)
    {
        GameObject go = new GameObject(name);
        go.transform.position = new Vector3(100f, 0f, 0f);
        go.AddComponent<MeshFilter>();
        go.AddComponent<MeshRenderer>();
        Pix2dTextMesh mesh = go.AddComponent<Pix2dTextMesh>();
        mesh.Font = withFont;
        return mesh;
    }

    /// A text changed while the update manager flushes waits for the next
    /// flush. The change is made from the log callback of the error that the
    /// missing stub's first resolution reports, inside the flush.
    void FlushAppendCase(Pix2dFontData missing)
    {
        Pix2dTextMesh other = OffScreenText("flush-other", font);
        other.text = "A";
        Pix2dTextMesh.Commit();
        // As a text saved with the stub would: its font is resolved at its
        // first commit, inside the flush.
        Pix2dTextMesh first = OffScreenText("flush-first", null);
        FieldInfo dataField = typeof(Pix2dTextMesh).GetField("data", BindingFlags.NonPublic | BindingFlags.Instance);
        ((Pix2dTextMeshData)dataField.GetValue(first)).font = missing;
        first.text = "B";
        bool changedInFlush = false;
        Application.RegisterLogCallback((condition, stackTrace, type) =>
        {
            if (!changedInFlush && condition.Contains("cannot load its variant"))
            {
                changedInFlush = true;
                other.text = "AB";
            }
        });
        Pix2dTextMesh.Commit();
        Application.RegisterLogCallback(null);
        bool kept = changedInFlush && Pix2dUpdateManager.QueuedCount == 1 &&
                    other.PendingChanges != Pix2dTextMesh.ChangeFlags.None;
        Pix2dTextMesh.Commit();
        bool applied = other.PendingChanges == Pix2dTextMesh.ChangeFlags.None && Pix2dUpdateManager.QueuedCount == 0;
        ProbeLog.Line("font flush-append " + changedInFlush + " " + kept + " " + applied);
    }

    void PrintFontVariants()
    {
        Pix2dFontData variant = font.Resolved;
        ProbeLog.Line("font variant " + (variant == null ? "none" : variant.name + " " +
                      variant.lineHeight.ToString("R", System.Globalization.CultureInfo.InvariantCulture)));
        // A stub naming a variant that is not there: null on every use, one error.
        GameObject holder = new GameObject("font-missing-stub");
        Pix2dFontData missing = holder.AddComponent<Pix2dFontData>();
        missing.usesPlatformAssets = true;
        missing.platformNames = new string[] { Pix2dSystem.CurrentPlatform };
        missing.platformAssetIds = new string[] { "font-absent" };
        FlushAppendCase(missing);
        bool bothNull = missing.Resolved == null && missing.Resolved == null;
        ProbeLog.Line("font missing-variant " + (bothNull ? "null" : "resolved"));
    }
}
