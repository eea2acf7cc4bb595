using System;
using System.IO;
using System.Text;
using VeltoEngine;

namespace GameProbes
{
    /// What the probes read and write, in the sandbox's Documents folder,
    /// where the checkers put their inputs and read the results: files, not
    /// the log, since the texts hold line breaks, NUL and any byte.
    static class ProbeFiles
    {
        public static string PathOf(string name)
        {
            return Path.Combine(Application.persistentDataPath, name);
        }

        public static string[] Lines(string name)
        {
            return File.ReadAllLines(PathOf(name), Encoding.ASCII);
        }

        public static string Hex(byte[] bytes)
        {
            const string digits = "0123456789abcdef";
            char[] text = new char[bytes.Length * 2];
            for (int i = 0; i < bytes.Length; i++)
            {
                text[2 * i] = digits[bytes[i] >> 4];
                text[2 * i + 1] = digits[bytes[i] & 15];
            }
            return new string(text);
        }

        public static string Hex(string text)
        {
            return Hex(new UTF8Encoding(false).GetBytes(text));
        }

        public static byte[] FromHex(string hex)
        {
            byte[] bytes = new byte[hex.Length / 2];
            for (int i = 0; i < bytes.Length; i++)
                bytes[i] = Convert.ToByte(hex.Substring(2 * i, 2), 16);
            return bytes;
        }

        public static string FloatBits(float value)
        {
            return BitConverter.ToUInt32(BitConverter.GetBytes(value), 0).ToString("x8");
        }
    }
}
