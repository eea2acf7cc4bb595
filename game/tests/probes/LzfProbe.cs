using System;
using System.IO;
using Compression;
using VeltoEngine;

namespace GameProbes
{
    /// The byte compressor over the files lzf-inputs.txt names: each file's
    /// block (NAME.probe.lzf), the block decompressed again (NAME.probe.out)
    /// and the reference's block NAME.c.lzf decompressed (NAME.cdec.out);
    /// the blocks lzf-blocks.txt names, decompressed (NAME.out). Then the
    /// blocks lzf-refused.txt names, each tried three times and each try
    /// giving null, with the least growth of the process's peak resident
    /// memory over a try logged.
    public class LzfProbe : MonoBehaviour
    {
        void Start()
        {
            foreach (string name in ProbeFiles.Lines("lzf-inputs.txt"))
            {
                byte[] input = File.ReadAllBytes(ProbeFiles.PathOf(name));
                byte[] block = ByteCompressor.Compress(input);
                File.WriteAllBytes(ProbeFiles.PathOf(name + ".probe.lzf"), block);
                File.WriteAllBytes(ProbeFiles.PathOf(name + ".probe.out"), ByteCompressor.Decompress(block));
                byte[] reference = File.ReadAllBytes(ProbeFiles.PathOf(name + ".c.lzf"));
                File.WriteAllBytes(ProbeFiles.PathOf(name + ".cdec.out"), ByteCompressor.Decompress(reference));
            }
            foreach (string name in ProbeFiles.Lines("lzf-blocks.txt"))
                File.WriteAllBytes(ProbeFiles.PathOf(name + ".out"),
                                   ByteCompressor.Decompress(File.ReadAllBytes(ProbeFiles.PathOf(name))));
            foreach (string name in ProbeFiles.Lines("lzf-refused.txt"))
            {
                byte[] block = File.ReadAllBytes(ProbeFiles.PathOf(name));
                // The least of three tries: the process's other threads can
                // only add to the peak while one runs.
                long growth = long.MaxValue;
                bool allNull = true;
                for (int attempt = 0; attempt < 3; attempt++)
                {
                    File.WriteAllText("/proc/self/clear_refs", "5");
                    long before = StatusKilobytes("VmRSS:");
                    byte[] result = ByteCompressor.Decompress(block);
                    growth = Math.Min(growth, StatusKilobytes("VmHWM:") - before);
                    allNull &= result == null;
                }
                Debug.Log("LzfProbe refused " + name + " null=" + allNull + " peakGrowthKB=" + growth);
            }
            Debug.Log("LzfProbe done");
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
