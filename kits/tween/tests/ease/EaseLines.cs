using System;
using System.Collections.Generic;
using System.Globalization;

/// Every ease of the table and the inverse of every entry that has one,
/// evaluated on a fixed grid and written one line each as float bits:
///     ease|inverse KIND B C D S P T RESULT
/// Both the plain program and the player's probe print these lines, which
/// ease_table.py checks against the closed forms.
public static class EaseLines
{
    static readonly float[][] s_Ranges = {
        new float[] {0f, 1f, 1f}, new float[] {-3f, 7.5f, 0.8f}, new float[] {2f, -4f, 2.5f}, new float[] {1f, 0f, 1f},
    };
    // Overshoots for the back family, amplitude and period pairs for the
    // elastic one; the other families get the library's defaults.
    static readonly float[][] s_Overshoots = {new float[] {1.70158f, 0f}, new float[] {3f, 0f}};
    static readonly float[][] s_Elastics = {
        new float[] {0f, 0f}, new float[] {0.5f, 0f}, new float[] {2f, 0.3f}, new float[] {-5f, 0.1f},
    };
    static readonly float[] s_BounceSplits = {0.36363637f, 0.72727275f, 0.90909094f};

    public static List<string> Lines()
    {
        List<string> lines = new List<string>();
        for (int kind = -1; kind <= 35; ++kind)
        {
            EaseEntry entry = EaseEntry.Get((EaseKind)kind);
            Add(lines, "ease", kind, entry.ease);
            if (entry.inverse != null)
                Add(lines, "inverse", kind, entry.inverse);
        }
        return lines;
    }

    static void Add(List<string> lines, string name, int kind, EaseFunction ease)
    {
        float[][] shapes = kind >= 25 && kind <= 27 ? s_Overshoots
                           : kind >= 22 && kind <= 24 ? s_Elastics
                           : new float[][] {new float[] {1.70158f, 0f}};
        foreach (float[] range in s_Ranges)
        {
            float b = range[0], c = range[1], d = range[2];
            foreach (float[] shape in shapes)
            {
                foreach (float t in Times(d))
                {
                    float value = ease(t, b, c, d, shape[0], shape[1]);
                    lines.Add(name + " " + kind + " " + Bits(b) + " " + Bits(c) + " " + Bits(d) + " " +
                              Bits(shape[0]) + " " + Bits(shape[1]) + " " + Bits(t) + " " + Bits(value));
                }
            }
        }
    }

    static List<float> Times(float d)
    {
        List<float> times = new List<float>();
        for (int k = 0; k <= 16; ++k)
            times.Add((float)((double)d * k / 16));
        foreach (float split in s_BounceSplits)
            times.Add((float)((double)split * d));
        times.Add((float)((double)d / 2));
        times.Add(0f);
        times.Add(d);
        times.Add(float.NaN);
        return times;
    }

    static string Bits(float value)
    {
        return BitConverter.ToInt32(BitConverter.GetBytes(value), 0).ToString("x8", CultureInfo.InvariantCulture);
    }
}
