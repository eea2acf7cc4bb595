using System;
using System.IO;
using Compression;
using Util;
using VeltoEngine;

namespace GameProbes
{
    /// The LZMA helper and the text helpers over the files the checker
    /// writes: lzma-inputs.txt names inputs (each compressed by the memory
    /// and the file variants, NAME.bytes.lzma and NAME.file.lzma, and the
    /// first decompressed back through a file, NAME.back); lzma-streams.txt
    /// names streams another tool wrote (decompressed to NAME.out);
    /// lzma-refused.txt names damaged ones, each tried in memory and into
    /// a file, logging the error, whether the file is left, and the growth
    /// of the peak resident memory. helper-cases.txt holds one case a line
    /// ("operation arguments..."), answered in helper-results.txt.
    public class LzmaProbe : MonoBehaviour
    {
        void Start()
        {
            foreach (string name in ProbeFiles.Lines("lzma-inputs.txt"))
            {
                string input = ProbeFiles.PathOf(name);
                File.WriteAllBytes(input + ".bytes.lzma", LzmaHelper.CompressBytes(File.ReadAllBytes(input)));
                LzmaHelper.CompressFile(input, input + ".file.lzma");
                LzmaHelper.DecompressFile(input + ".bytes.lzma", input + ".back");
            }
            foreach (string name in ProbeFiles.Lines("lzma-streams.txt"))
            {
                string path = ProbeFiles.PathOf(name);
                File.WriteAllBytes(path + ".out", LzmaHelper.DecompressBytes(File.ReadAllBytes(path)));
            }
            foreach (string name in ProbeFiles.Lines("lzma-refused.txt"))
                Refuse(name);
            using (StreamWriter results = new StreamWriter(ProbeFiles.PathOf("helper-results.txt")))
                foreach (string line in ProbeFiles.Lines("helper-cases.txt"))
                    results.WriteLine(Answer(line.Split(' ')));
            Debug.Log("LzmaProbe done");
        }

        static void Refuse(string name)
        {
            string path = ProbeFiles.PathOf(name);
            byte[] stream = File.ReadAllBytes(path);
            File.WriteAllText("/proc/self/clear_refs", "5");
            long before = StatusKilobytes("VmRSS:");
            string inMemory = Error(() => LzmaHelper.DecompressBytes(stream));
            long growth = StatusKilobytes("VmHWM:") - before;
            string intoFile = Error(() => LzmaHelper.DecompressBytesToFile(stream, path + ".out"));
            Debug.Log("LzmaProbe refused " + name + " memory=" + inMemory + " file=" + intoFile + " left=" +
                      File.Exists(path + ".out") + " peakGrowthKB=" + growth);
        }

        static string Error(Action action)
        {
            try
            {
                action();
                return "none";
            }
            catch (InvalidDataException e)
            {
                return "InvalidData:" + e.Message.Replace(' ', '_');
            }
            catch (Exception e)
            {
                return e.GetType().Name;
            }
        }

        static float F(string text)
        {
            return BitConverter.ToSingle(BitConverter.GetBytes(Convert.ToUInt32(text, 16)), 0);
        }

        static string Answer(string[] c)
        {
            try
            {
                switch (c[0])
                {
                    case "ClampAngle": return ProbeFiles.FloatBits(Helpers.ClampAngle(F(c[1]), F(c[2]), F(c[3])));
                    case "RoundTo": return ProbeFiles.FloatBits(Helpers.RoundTo(F(c[1]), int.Parse(c[2])));
                    case "TimeToText": return Helpers.TimeToText(F(c[1]));
                    // A run's time as the best read back later shows it: kept rounded, stored, rounded by the profile.
                    case "TimeKept": return Helpers.TimeToText(Helpers.RoundTo(Helpers.RoundToHundredths(F(c[1])), 2));
                    case "Map": return ProbeFiles.FloatBits(Helpers.Map(F(c[1]), F(c[2]), F(c[3]), F(c[4]), F(c[5])));
                    case "Distance": return ProbeFiles.FloatBits(Helpers.Distance(F(c[1]), F(c[2]), F(c[3]), F(c[4])));
                    case "LeadingDigit": return Helpers.LeadingDigit(int.Parse(c[1])).ToString();
                    case "RandomText":
                        string text = Helpers.RandomText(int.Parse(c[1]));
                        return text.Length + " " + text;
                    case "StringRoundTrip":
                        string original = new System.Text.UTF8Encoding(false).GetString(ProbeFiles.FromHex(c[1]));
                        return ProbeFiles.Hex(Helpers.DecompressString(Helpers.CompressString(original)));
                    case "DeserializeText": return ProbeFiles.Hex(Helpers.DeserializeText(c[1]));
                    case "SerializeToBytes":
                        return ProbeFiles.Hex(Helpers.SerializeToBytes(
                            new System.Text.UTF8Encoding(false).GetString(ProbeFiles.FromHex(c[1]))));
                    case "LzmaDecompressString":
                        byte[] bytes = ProbeFiles.FromHex(c[1]);
                        char[] chars = new char[bytes.Length];
                        for (int i = 0; i < bytes.Length; i++)
                            chars[i] = (char)bytes[i];
                        string decoded = Helpers.LzmaDecompressString(new string(chars));
                        byte[] back = new byte[decoded.Length];
                        for (int i = 0; i < decoded.Length; i++)
                            back[i] = (byte)decoded[i];
                        return ProbeFiles.Hex(back);
                    default: return "unknown";
                }
            }
            catch (Exception e)
            {
                return "error " + e.GetType().Name;
            }
        }

        static long StatusKilobytes(string field)
        {
            foreach (string line in File.ReadAllLines("/proc/self/status"))
                if (line.StartsWith(field))
                    return long.Parse(line.Substring(field.Length).Trim().Split(' ')[0]);
            return -1;
        }
    }
}
