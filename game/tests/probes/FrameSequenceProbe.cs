using System.Globalization;
using System.IO;
using System.Text;
using Util;
using VeltoEngine;

namespace GameProbes
{
    /// Frame sequences of frames-cases.txt ("MODE d1,d2,... t1,t2,..."): for
    /// each time, the frame shown (frame i has value 10 + i) and what PassEnd
    /// answers and leaves of the time, into frames-results.txt.
    public class FrameSequenceProbe : MonoBehaviour
    {
        void Start()
        {
            CultureInfo invariant = CultureInfo.InvariantCulture;
            StringBuilder results = new StringBuilder();
            foreach (string line in ProbeFiles.Lines("frames-cases.txt"))
            {
                string[] w = line.Split(' ');
                FrameSequence sequence = new FrameSequence("probe");
                sequence.wrapMode = int.Parse(w[0], invariant);
                if (w[1].Length > 0)
                    foreach (string duration in w[1].Split(','))
                        sequence.frames.Add(new AnimationFrame { value = 10 + sequence.frames.Count,
                                                                 duration = float.Parse(duration, invariant) });
                sequence.UpdateDuration();
                results.Append(line);
                foreach (string time in w[2].Split(','))
                {
                    float t = float.Parse(time, invariant);
                    int frame = sequence.FrameAt(t);
                    bool passed = sequence.PassEnd(ref t);
                    results.Append(' ').Append(frame).Append(':').Append(passed ? 1 : 0).Append(':');
                    results.Append(ProbeFiles.FloatBits(t));
                }
                results.Append('\n');
            }
            File.WriteAllText(ProbeFiles.PathOf("frames-results.txt"), results.ToString());
            Debug.Log("FrameSequenceProbe done");
        }
    }
}
