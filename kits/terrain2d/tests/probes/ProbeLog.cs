using System.Globalization;
using System.Text;
using VeltoEngine;

/// The probe's one way to print: floats round-trip ("R"), the invariant
/// culture, one record a line.
public static class ProbeLog
{
    public static string F(float v) { return v.ToString("R", CultureInfo.InvariantCulture); }

    public static void Line(string text) { Debug.Log("terrain2d " + text); }

    public static void Append(StringBuilder b, Vector3 v) { b.Append(F(v.x)).Append(',').Append(F(v.y)).Append(',').Append(F(v.z)); }
    public static void Append(StringBuilder b, Vector2 v) { b.Append(F(v.x)).Append(',').Append(F(v.y)); }
}
