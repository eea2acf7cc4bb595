using System.Collections.Generic;
using System.IO;
using System.Text;
using Json;
using VeltoEngine;

namespace GameProbes
{
    /// The curve converter both ways. convert-curves.txt gives curves
    /// ("PRE POST TIMES KEYS": the wrap modes' numbers, the count of times
    /// and the times, then the keys as time, value, in- and out-tangent;
    /// floats as hex bits); for each, convert-curves-out.txt gets the
    /// written text (hex), the original's values at the times, the values of
    /// the curve read back from that text, and the read curve's modes. The
    /// texts of convert-curve-texts.txt (hex) are read and answered in
    /// convert-curve-read.txt with the modes, the key count and the keys.
    static class CurveRoundTrip
    {
        public static void Run()
        {
            StringBuilder written = new StringBuilder();
            foreach (string line in ProbeFiles.Lines("convert-curves.txt"))
            {
                string[] w = line.Split(' ');
                AnimationCurve curve = new AnimationCurve();
                int count = int.Parse(w[2]);
                for (int i = 3 + count; i + 3 < w.Length; i += 4)
                    curve.AddKey(new Keyframe(ConvertProbe.F(w[i]), ConvertProbe.F(w[i + 1]), ConvertProbe.F(w[i + 2]),
                                              ConvertProbe.F(w[i + 3])));
                curve.preWrapMode = (WrapMode)int.Parse(w[0]);
                curve.postWrapMode = (WrapMode)int.Parse(w[1]);
                string text = JSONTemplates.FromAnimationCurve(curve).Print();
                AnimationCurve read = JSONTemplates.ToAnimationCurve(JSONObject.Create(text));
                List<string> before = new List<string>(), after = new List<string>();
                for (int i = 0; i < count; i++)
                {
                    before.Add(ProbeFiles.FloatBits(curve.Evaluate(ConvertProbe.F(w[3 + i]))));
                    after.Add(ProbeFiles.FloatBits(read.Evaluate(ConvertProbe.F(w[3 + i]))));
                }
                written.Append(ProbeFiles.Hex(text)).Append('\t').Append(string.Join(" ", before.ToArray()))
                    .Append('\t').Append(string.Join(" ", after.ToArray())).Append('\t')
                    .Append((int)read.preWrapMode).Append(' ').Append((int)read.postWrapMode).Append('\n');
            }
            File.WriteAllText(ProbeFiles.PathOf("convert-curves-out.txt"), written.ToString());

            StringBuilder answers = new StringBuilder();
            foreach (string line in ProbeFiles.Lines("convert-curve-texts.txt"))
            {
                AnimationCurve curve = JSONTemplates.ToAnimationCurve(
                    JSONObject.Create(Encoding.UTF8.GetString(ProbeFiles.FromHex(line))));
                answers.Append((int)curve.preWrapMode).Append(' ').Append((int)curve.postWrapMode).Append(' ')
                    .Append(curve.length);
                foreach (Keyframe key in curve.keys)
                    answers.Append(' ').Append(ProbeFiles.FloatBits(key.time)).Append(' ')
                        .Append(ProbeFiles.FloatBits(key.value)).Append(' ').Append(ProbeFiles.FloatBits(key.inTangent))
                        .Append(' ').Append(ProbeFiles.FloatBits(key.outTangent));
                answers.Append('\n');
            }
            File.WriteAllText(ProbeFiles.PathOf("convert-curve-read.txt"), answers.ToString());
        }
    }
}
