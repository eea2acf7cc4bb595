using System;
using System.IO;
using System.Text;

namespace Util
{
    /// A string as the binary serialisation format writes one alone: the
    /// serialisation header, one string object record, the message end.
    /// Read bounded by the input; any other shape is invalid data.
    static class StringRecord
    {
        const byte kHeaderRecord = 0;
        const byte kStringRecord = 6;
        const byte kMessageEnd = 11;
        const int kRootId = 1;
        const int kHeaderId = -1;
        const int kMajorVersion = 1;
        const int kMinorVersion = 0;

        public static string Read(byte[] bytes, Encoding strictUtf8)
        {
            int at = 0;
            if (Byte(bytes, ref at) != kHeaderRecord)
                throw Invalid();
            int rootId = Int(bytes, ref at);
            Int(bytes, ref at);
            if (Int(bytes, ref at) != kMajorVersion || Int(bytes, ref at) != kMinorVersion)
                throw Invalid();
            if (Byte(bytes, ref at) != kStringRecord)
                throw Invalid();
            int objectId = Int(bytes, ref at);
            if (objectId <= 0 || objectId != rootId)
                throw Invalid();
            int length = Length(bytes, ref at);
            if (length > bytes.Length - at)
                throw Invalid();
            string value;
            try
            {
                value = strictUtf8.GetString(bytes, at, length);
            }
            catch (ArgumentException)
            {
                throw Invalid();
            }
            at += length;
            if (Byte(bytes, ref at) != kMessageEnd || at != bytes.Length)
                throw Invalid();
            return value;
        }

        public static byte[] Write(string value, Encoding utf8)
        {
            byte[] text = utf8.GetBytes(value);
            MemoryStream output = new MemoryStream(text.Length + 32);
            BinaryWriter writer = new BinaryWriter(output);
            writer.Write(kHeaderRecord);
            writer.Write(kRootId);
            writer.Write(kHeaderId);
            writer.Write(kMajorVersion);
            writer.Write(kMinorVersion);
            writer.Write(kStringRecord);
            writer.Write(kRootId);
            // The length in seven-bit groups, low group first.
            uint length = (uint)text.Length;
            while (length >= 0x80)
            {
                writer.Write((byte)(length | 0x80));
                length >>= 7;
            }
            writer.Write((byte)length);
            writer.Write(text);
            writer.Write(kMessageEnd);
            writer.Flush();
            return output.ToArray();
        }

        static byte Byte(byte[] bytes, ref int at)
        {
            if (at >= bytes.Length)
                throw Invalid();
            return bytes[at++];
        }

        static int Int(byte[] bytes, ref int at)
        {
            if (bytes.Length - at < 4)
                throw Invalid();
            int value = BitConverter.ToInt32(bytes, at);
            at += 4;
            return value;
        }

        /// A seven-bit-group length of at most five groups, not negative.
        static int Length(byte[] bytes, ref int at)
        {
            long value = 0;
            for (int shift = 0; shift < 35; shift += 7)
            {
                byte group = Byte(bytes, ref at);
                value |= (long)(group & 0x7f) << shift;
                if ((group & 0x80) == 0)
                {
                    if (value > int.MaxValue)
                        throw Invalid();
                    return (int)value;
                }
            }
            throw Invalid();
        }

        static InvalidDataException Invalid()
        {
            return new InvalidDataException(Literals.NotStringRecord);
        }
    }
}
