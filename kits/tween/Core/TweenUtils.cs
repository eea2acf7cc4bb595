using System;
using VeltoEngine;

/// Small helpers the library offers its callers.
public static class TweenUtils
{
    /// The type's full name from the character after its last full stop.
    public static string ShortTypeName(Type type)
    {
        string name = type.ToString();
        return name.Substring(name.LastIndexOf('.') + 1);
    }

    /// The rotation of a rotation matrix, each component's root taken in
    /// double from the diagonal, its sign from the off-diagonal pair.
    public static Quaternion RotationFromMatrix(Matrix4x4 m)
    {
        float w = (float)(0.5 * Math.Sqrt(Math.Max(0, 1 + (double)m[0, 0] + m[1, 1] + m[2, 2])));
        float x = (float)(0.5 * Math.Sqrt(Math.Max(0, 1 + (double)m[0, 0] - m[1, 1] - m[2, 2])));
        float y = (float)(0.5 * Math.Sqrt(Math.Max(0, 1 - (double)m[0, 0] + m[1, 1] - m[2, 2])));
        float z = (float)(0.5 * Math.Sqrt(Math.Max(0, 1 - (double)m[0, 0] - m[1, 1] + m[2, 2])));
        x *= Mathf.Sign(m[2, 1] - m[1, 2]);
        y *= Mathf.Sign(m[0, 2] - m[2, 0]);
        z *= Mathf.Sign(m[1, 0] - m[0, 1]);
        return new Quaternion(x, y, z, w);
    }
}
