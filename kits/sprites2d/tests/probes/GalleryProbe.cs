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
            b.Append(" v");
            foreach (Vector3 v in mesh.vertices) { b.Append(' '); ProbeLog.Append(b, v); }
            b.Append(" uv");
            foreach (Vector2 v in mesh.uv) { b.Append(' '); ProbeLog.Append(b, v); }
            b.Append(" c");
            foreach (Color32 c in mesh.colors32) b.Append(' ').Append(c.r).Append(',').Append(c.g).Append(',').Append(c.b).Append(',').Append(c.a);
            b.Append(" i");
            foreach (int i in mesh.triangles) b.Append(' ').Append(i);
            ProbeLog.Line(b.ToString());
        }
        ProbeLog.Line("done");
    }
}
