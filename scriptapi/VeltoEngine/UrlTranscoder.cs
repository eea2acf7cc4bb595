using System.IO;
using System.Text;

namespace VeltoEngine
{
    /// The byte-level escaping that URLs and web forms share, in two forms of
    /// one scheme: the URL form ('%' escapes, '+' for a space, lower-case hex
    /// digits) and the Q form of encoded words in message headers ('='
    /// escapes, '_' for a space, upper-case hex digits). Bytes from 32 to 126
    /// stand for themselves unless the form's extra set names them.
    internal static class UrlTranscoder
    {
        static readonly byte[] s_UpperHexDigits = WWW.DefaultEncoding.GetBytes("0123456789ABCDEF");
        static readonly byte[] s_LowerHexDigits = WWW.DefaultEncoding.GetBytes("0123456789abcdef");

        static readonly byte s_UrlEscapeByte = (byte)'%';
        static readonly byte s_UrlSpaceByte = (byte)'+';
        // What a URL's syntax or a query's parsing would read as structure.
        static readonly byte[] s_UrlExtraEscapes = WWW.DefaultEncoding.GetBytes("@&;:<>=?\"'/\\!#%+");

        static readonly byte s_QEscapeByte = (byte)'=';
        static readonly byte s_QSpaceByte = (byte)'_';
        // The URL set and the Q form's own space byte, which must not stand for itself.
        static readonly byte[] s_QExtraEscapes = WWW.DefaultEncoding.GetBytes("@&;:<>=?\"'/\\!#%+_");

        public static string UrlEncode(string s)
        {
            return UrlEncode(s, Encoding.UTF8);
        }

        public static string UrlEncode(string s, Encoding e)
        {
            byte[] encoded = EncodeBytes(e.GetBytes(s), s_UrlEscapeByte, s_UrlSpaceByte, s_UrlExtraEscapes, s_LowerHexDigits);
            return WWW.DefaultEncoding.GetString(encoded, 0, encoded.Length);
        }

        public static byte[] UrlEncode(byte[] input)
        {
            return EncodeBytes(input, s_UrlEscapeByte, s_UrlSpaceByte, s_UrlExtraEscapes, s_LowerHexDigits);
        }

        public static string QuotedPrintableEncode(string s)
        {
            return QuotedPrintableEncode(s, Encoding.UTF8);
        }

        public static string QuotedPrintableEncode(string s, Encoding e)
        {
            byte[] encoded = EncodeBytes(e.GetBytes(s), s_QEscapeByte, s_QSpaceByte, s_QExtraEscapes, s_UpperHexDigits);
            return WWW.DefaultEncoding.GetString(encoded, 0, encoded.Length);
        }

        public static byte[] QuotedPrintableEncode(byte[] input)
        {
            return EncodeBytes(input, s_QEscapeByte, s_QSpaceByte, s_QExtraEscapes, s_UpperHexDigits);
        }

        public static string UrlDecode(string s)
        {
            return UrlDecode(s, Encoding.UTF8);
        }

        public static string UrlDecode(string s, Encoding e)
        {
            byte[] decoded = DecodeBytes(WWW.DefaultEncoding.GetBytes(s), s_UrlEscapeByte, s_UrlSpaceByte);
            return e.GetString(decoded, 0, decoded.Length);
        }

        public static byte[] UrlDecode(byte[] input)
        {
            return DecodeBytes(input, s_UrlEscapeByte, s_UrlSpaceByte);
        }

        public static string QuotedPrintableDecode(string s)
        {
            return QuotedPrintableDecode(s, Encoding.UTF8);
        }

        public static string QuotedPrintableDecode(string s, Encoding e)
        {
            byte[] decoded = DecodeBytes(WWW.DefaultEncoding.GetBytes(s), s_QEscapeByte, s_QSpaceByte);
            return e.GetString(decoded, 0, decoded.Length);
        }

        public static byte[] QuotedPrintableDecode(byte[] input)
        {
            return DecodeBytes(input, s_QEscapeByte, s_QSpaceByte);
        }

        public static bool IsSevenBitClean(string s)
        {
            return IsSevenBitClean(s, Encoding.UTF8);
        }

        public static bool IsSevenBitClean(string s, Encoding e)
        {
            return IsSevenBitClean(e.GetBytes(s));
        }

        /// Every byte printable ASCII (32 to 126).
        public static bool IsSevenBitClean(byte[] input)
        {
            foreach (byte b in input)
            {
                if (b < 32 || b > 126)
                    return false;
            }
            return true;
        }

        static byte[] EncodeBytes(byte[] input, byte escapeByte, byte spaceByte, byte[] extraEscapes, byte[] hexDigits)
        {
            MemoryStream output = new MemoryStream(input.Length * 2);
            foreach (byte b in input)
            {
                if (b == 32)
                {
                    output.WriteByte(spaceByte);
                }
                else if (b < 32 || b > 126 || ContainsByte(extraEscapes, b))
                {
                    output.WriteByte(escapeByte);
                    output.Write(ByteToHexPair(b, hexDigits), 0, 2);
                }
                else
                {
                    output.WriteByte(b);
                }
            }
            return output.ToArray();
        }

        static byte[] DecodeBytes(byte[] input, byte escapeByte, byte spaceByte)
        {
            MemoryStream output = new MemoryStream(input.Length);
            for (int i = 0; i < input.Length; ++i)
            {
                if (input[i] == spaceByte)
                {
                    output.WriteByte(32);
                }
                else if (input[i] == escapeByte && i + 2 < input.Length)
                {
                    output.WriteByte(HexPairToByte(input, i + 1));
                    i += 2;
                }
                else
                {
                    output.WriteByte(input[i]);
                }
            }
            return output.ToArray();
        }

        /// '?' when either byte is no hex digit.
        static byte HexPairToByte(byte[] input, int at)
        {
            byte result = 0;
            for (int i = at; i < at + 2; ++i)
            {
                int digit = input[i];
                if (digit >= '0' && digit <= '9')
                    digit -= '0';
                else if (digit >= 'A' && digit <= 'F')
                    digit -= 'A' - 10;
                else if (digit >= 'a' && digit <= 'f')
                    digit -= 'a' - 10;
                if (digit > 15)
                    return (byte)'?';
                result = (byte)(result * 16 + digit);
            }
            return result;
        }

        static byte[] ByteToHexPair(byte b, byte[] hexDigits)
        {
            return new byte[] { hexDigits[b >> 4], hexDigits[b & 15] };
        }

        static bool ContainsByte(byte[] set, byte b)
        {
            foreach (byte member in set)
            {
                if (member == b)
                    return true;
            }
            return false;
        }
    }
}
