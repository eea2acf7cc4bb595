using System.Text;
using VeltoEngine;

/// Prints every sprite's mesh once the scene has drawn: vertices, uvs,
/// colours and indices, as the oracle recomputes them from the sources.
public class GalleryProbe : MonoBehaviour
{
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
        ProbeLog.Line("done");
    }
}
