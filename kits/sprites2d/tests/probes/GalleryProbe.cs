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
        bool bothNull = missing.Resolved == null && missing.Resolved == null;
        ProbeLog.Line("font missing-variant " + (bothNull ? "null" : "resolved"));
    }
}
