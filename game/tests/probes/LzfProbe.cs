using System.IO;
using Compression;
using VeltoEngine;

namespace GameProbes
{
    /// The byte compressor over the files lzf-inputs.txt names: each file's
    /// block (NAME.probe.lzf), the block decompressed again (NAME.probe.out)
    /// and the reference's block NAME.c.lzf decompressed (NAME.cdec.out);
    /// the blocks lzf-blocks.txt names, decompressed (NAME.out). Then the
    /// blocks lzf-refused.txt names, each of which must give null,
    /// with the process's peak resident memory over the try logged.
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
                File.WriteAllText("/proc/self/clear_refs", "5");
                long before = StatusKilobytes("VmRSS:");
                byte[] result = ByteCompressor.Decompress(block);
                long peak = StatusKilobytes("VmHWM:");
                Debug.Log("LzfProbe refused " + name + " null=" + (result == null) + " peakGrowthKB=" + (peak - before));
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
