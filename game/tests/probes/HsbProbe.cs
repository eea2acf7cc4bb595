using System.IO;
using System.Text;
using Util;
using VeltoEngine;

namespace GameProbes
{
    /// HSB colour over a 17 x 17 x 17 grid of steps of 1/16, both ways, and
    /// the interpolation cases of hsb-lerp.txt ("h s b a h s b a t" as float
    /// bits), into hsb-results.txt: one line a case, the inputs and the
    /// results as float bits.
    public class HsbProbe : MonoBehaviour
    {
        static string B(float value)
        {
            return ProbeFiles.FloatBits(value);
        }

        void Start()
        {
            StringBuilder results = new StringBuilder();
            for (int i = 0; i <= 16; i++)
                for (int j = 0; j <= 16; j++)
                    for (int k = 0; k <= 16; k++)
                    {
                        float x = i / 16f, y = j / 16f, z = k / 16f;
                        HSBColor hsb = HSBColor.FromColor(new Color(x, y, z, 0.5f));
                        results.Append("from ").Append(B(x)).Append(' ').Append(B(y)).Append(' ').Append(B(z)).Append(' ');
                        results.Append(B(hsb.h)).Append(' ').Append(B(hsb.s)).Append(' ').Append(B(hsb.b)).Append(' ');
                        results.Append(B(hsb.a)).Append('\n');
                        Color rgb = new HSBColor(x, y, z, 0.25f).ToColor();
                        results.Append("to ").Append(B(x)).Append(' ').Append(B(y)).Append(' ').Append(B(z)).Append(' ');
                        results.Append(B(rgb.r)).Append(' ').Append(B(rgb.g)).Append(' ').Append(B(rgb.b)).Append(' ');
                        results.Append(B(rgb.a)).Append('\n');
                    }
            foreach (string line in ProbeFiles.Lines("hsb-lerp.txt"))
            {
                string[] w = line.Split(' ');
                float[] v = new float[9];
                for (int i = 0; i < 9; i++)
                    v[i] = System.BitConverter.ToSingle(
                        System.BitConverter.GetBytes(uint.Parse(w[i], System.Globalization.NumberStyles.HexNumber)), 0);
                HSBColor lerped = HSBColor.Lerp(new HSBColor(v[0], v[1], v[2], v[3]), new HSBColor(v[4], v[5], v[6], v[7]), v[8]);
                results.Append("lerp ").Append(line).Append(' ').Append(B(lerped.h)).Append(' ').Append(B(lerped.s));
                results.Append(' ').Append(B(lerped.b)).Append(' ').Append(B(lerped.a)).Append('\n');
            }
            results.Append("text ").Append(ProbeFiles.Hex(new HSBColor(0.5f, 0.25f, 1f, 0.75f).ToString())).Append('\n');
            File.WriteAllText(ProbeFiles.PathOf("hsb-results.txt"), results.ToString());
            Debug.Log("HsbProbe done");
        }
    }
}
