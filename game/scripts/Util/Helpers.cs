using System;
using System.Globalization;
using System.IO;
using System.Text;
using Compression;
using VeltoEngine;

namespace Util
{
    /// Small functions the game's scripts share: rounding, angles, time
    /// texts, random text, and the text encodings around the compressors and
    /// the transport form of server texts. Main thread only.
    public static class Helpers
    {
        /// Seeded from the engine's script random, so a seeded player run replays.
        static readonly System.Random s_Random = new System.Random(VeltoEngine.Random.Range(int.MinValue, int.MaxValue));

        static readonly UTF8Encoding s_Utf8 = new UTF8Encoding(false);
        static readonly UTF8Encoding s_StrictUtf8 = new UTF8Encoding(false, true);

        /// Angles near 0 are clamped as signed angles and returned in [0, 360).
        public static float ClampAngle(float angle, float min, float max)
        {
            if (angle < 90f || angle > 270f)
            {
                if (angle > 180f)
                    angle -= 360f;
                if (max > 180f)
                    max -= 360f;
                if (min > 180f)
                    min -= 360f;
            }
            angle = Mathf.Clamp(angle, min, max);
            if (angle < 0f)
                angle += 360f;
            return angle;
        }

        public static float RoundTo(float value, int digits)
        {
            float factor = Mathf.Pow(10f, digits);
            return Mathf.Round(value * factor) / factor;
        }

        /// Minutes, seconds and hundredths, "1:15.50".
        public static string TimeToText(float seconds)
        {
            int minutes, secs, hundredths;
            SplitTime(seconds, out minutes, out secs, out hundredths);
            return string.Format(CultureInfo.InvariantCulture, Literals.TimeFormat, minutes, secs, hundredths);
        }

        /// A time in whole hundredths, the nearest: every time text and the
        /// time a run keeps come from this one rounding, so a time shown
        /// once reads the same when it is stored and shown again (flooring
        /// the float nearest 50.82 gives 50.81).
        public static long Hundredths(float seconds)
        {
            return (long)Math.Floor((double)seconds * 100.0 + 0.5);
        }

        /// The time a run keeps: rounded once, to its shown hundredths.
        public static float RoundToHundredths(float seconds)
        {
            return (float)(Hundredths(seconds) / 100.0);
        }

        /// The parts of a time as every time text shows them, from its
        /// nearest hundredths.
        public static void SplitTime(float seconds, out int minutes, out int secs, out int hundredths)
        {
            long total = Hundredths(seconds);
            long whole = total >= 0 ? total / 100 : -((-total + 99) / 100);
            hundredths = (int)(total - whole * 100);
            minutes = (int)(whole >= 0 ? whole / 60 : -((-whole + 59) / 60));
            secs = (int)(whole - minutes * 60L);
        }

        public static string RandomText(int length)
        {
            char[] text = new char[length];
            for (int i = 0; i < length; i++)
                text[i] = Literals.RandomAlphabet[s_Random.Next(Literals.RandomAlphabet.Length)];
            return new string(text);
        }

        public static float Map(float value, float inMin, float inMax, float outMin, float outMax)
        {
            return (float)(((double)value - inMin) / ((double)inMax - inMin) * ((double)outMax - outMin) + outMin);
        }

        public static float Distance(float x1, float x2, float y1, float y2)
        {
            return Mathf.Sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
        }

        public static int LeadingDigit(int n)
        {
            while (n >= 10)
                n /= 10;
            return n;
        }

        /// The first object of the hierarchy (itself and its active descendants) named name.
        public static GameObject FindChild(GameObject root, string name)
        {
            foreach (Component transform in root.GetComponentsInChildren(typeof(Transform)))
                if (string.Equals(transform.gameObject.name, name, StringComparison.Ordinal))
                    return transform.gameObject;
            return null;
        }

        /// Null when the compressor refuses (its warning says why).
        public static byte[] CompressString(string text)
        {
            return ByteCompressor.Compress(s_Utf8.GetBytes(text));
        }

        /// Null for a corrupt or too long block, as the compressor answers.
        public static string DecompressString(byte[] data)
        {
            byte[] bytes = ByteCompressor.Decompress(data);
            return bytes == null ? null : s_Utf8.GetString(bytes);
        }

        /// One byte per character both ways (Latin-1), so every byte value
        /// survives; a character above 0xFF is invalid data.
        public static string LzmaDecompressString(string text)
        {
            byte[] bytes = new byte[text.Length];
            for (int i = 0; i < text.Length; i++)
            {
                if (text[i] > '\u00ff')
                    throw new InvalidDataException(Literals.NotByteText);
                bytes[i] = (byte)text[i];
            }
            byte[] decoded = LzmaHelper.DecompressBytes(bytes);
            char[] chars = new char[decoded.Length];
            for (int i = 0; i < decoded.Length; i++)
                chars[i] = (char)decoded[i];
            return new string(chars);
        }

        /// The string a server sent as a serialised string record in Base64
        /// with one character substituted for transport. Parsed by hand, and
        /// only that shape: nothing in the bytes chooses a type to build.
        public static string DeserializeText(string text)
        {
            byte[] bytes = Convert.FromBase64String(text.Replace(Names.Transport.Substituted, Names.Transport.Original));
            return StringRecord.Read(bytes, s_StrictUtf8);
        }

        public static byte[] SerializeToBytes(string value)
        {
            return StringRecord.Write(value, s_Utf8);
        }

        public static void CopyStream(Stream input, Stream output)
        {
            byte[] buffer = new byte[4096];
            int read;
            while ((read = input.Read(buffer, 0, buffer.Length)) != 0)
                output.Write(buffer, 0, read);
        }
    }
}
