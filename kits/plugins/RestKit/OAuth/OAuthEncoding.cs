using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text;

namespace RestKit
{
    /// Percent-encoding of OAuth texts: UTF-8 bytes, unreserved characters
    /// kept, everything else as %XX in upper-case hexadecimal.
    static class OAuthEncoding
    {
        public const string unreservedCharacters =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";

        public static string Encode(string text)
        {
            StringBuilder result = new StringBuilder(text.Length * 3);
            foreach (byte b in Encoding.UTF8.GetBytes(text))
            {
                if (b < 128 && unreservedCharacters.IndexOf((char)b) >= 0)
                    result.Append((char)b);
                else
                    result.Append('%').Append(b.ToString("X2", CultureInfo.InvariantCulture));
            }
            return result.ToString();
        }

        /// Form decoding of a query part: "+" is a space, %XX a byte of
        /// UTF-8 text. A "%" not followed by two hexadecimal digits stays.
        public static string Decode(string text)
        {
            List<byte> bytes = new List<byte>(text.Length);
            for (int i = 0; i < text.Length; i++)
            {
                char c = text[i];
                int high, low;
                if (c == '%' && i + 2 < text.Length &&
                    (high = HexValue(text[i + 1])) >= 0 && (low = HexValue(text[i + 2])) >= 0)
                {
                    bytes.Add((byte)(high * 16 + low));
                    i += 2;
                }
                else if (c == '+')
                    bytes.Add((byte)' ');
                else if (char.IsHighSurrogate(c) && i + 1 < text.Length && char.IsLowSurrogate(text[i + 1]))
                {
                    bytes.AddRange(Encoding.UTF8.GetBytes(text.Substring(i, 2)));
                    i++;
                }
                else
                    bytes.AddRange(Encoding.UTF8.GetBytes(c.ToString()));
            }
            return Encoding.UTF8.GetString(bytes.ToArray());
        }

        static int HexValue(char c)
        {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            if (c >= 'A' && c <= 'F')
                return c - 'A' + 10;
            return -1;
        }
    }
}
