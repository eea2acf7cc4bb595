using System.Globalization;
using System.Text;
using VeltoEngine;

/// The probes' one way to print: floats round-trip ("R"), the invariant
/// culture, one line a record.
public static class ProbeLog
{
    public static string F(float v) { return v.ToString("R", CultureInfo.InvariantCulture); }

    public static void Line(string text) { Debug.Log("pix2d " + text); }

    public static void Append(StringBuilder b, Vector3 v) { b.Append(F(v.x)).Append(',').Append(F(v.y)).Append(',').Append(F(v.z)); }
    public static void Append(StringBuilder b, Vector2 v) { b.Append(F(v.x)).Append(',').Append(F(v.y)); }

    /// " v ... uv ... c ... i ..." of a mesh: vertices, uvs, colours, indices.
    public static void AppendMesh(StringBuilder b, Mesh mesh)
    {
        b.Append(" v");
        foreach (Vector3 v in mesh.vertices) { b.Append(' '); Append(b, v); }
        b.Append(" uv");
        foreach (Vector2 v in mesh.uv) { b.Append(' '); Append(b, v); }
        b.Append(" c");
        foreach (Color32 c in mesh.colors32) b.Append(' ').Append(c.r).Append(',').Append(c.g).Append(',').Append(c.b).Append(',').Append(c.a);
        b.Append(" i");
        foreach (int i in mesh.triangles) b.Append(' ').Append(i);
    }
}
