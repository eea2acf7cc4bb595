using System.Collections.Generic;
using System.Globalization;
using System.Text;

namespace RestKit
{
    /// A JSON object whose values are all strings, the settings files' shape;
    /// anything else, or a text that does not end where the object does,
    /// reads as null.
    static class FlatJsonObject
    {
        public static Dictionary<string, string> Read(string text)
        {
            if (text == null)
                return null;
            int at = 0;
            Dictionary<string, string> result = new Dictionary<string, string>();
            if (!Expect(text, ref at, '{'))
                return null;
            SkipWhitespace(text, ref at);
            if (at < text.Length && text[at] == '}')
                return End(text, at + 1) ? result : null;
            while (true)
            {
                string key, value;
                if (!ReadString(text, ref at, out key) || !Expect(text, ref at, ':') ||
                    !ReadString(text, ref at, out value))
                    return null;
                result[key] = value;
                SkipWhitespace(text, ref at);
                if (at >= text.Length)
                    return null;
                char c = text[at++];
                if (c == '}')
                    return End(text, at) ? result : null;
                if (c != ',')
                    return null;
            }
        }

        static bool End(string text, int at)
        {
            SkipWhitespace(text, ref at);
            return at == text.Length;
        }

        static void SkipWhitespace(string text, ref int at)
        {
            while (at < text.Length && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r' ||
                                        text[at] == '\uFEFF'))
                at++;
        }

        static bool Expect(string text, ref int at, char wanted)
        {
            SkipWhitespace(text, ref at);
            if (at >= text.Length || text[at] != wanted)
                return false;
            at++;
            return true;
        }

        static bool ReadString(string text, ref int at, out string value)
        {
            value = null;
            if (!Expect(text, ref at, '"'))
                return false;
            StringBuilder builder = new StringBuilder();
            while (at < text.Length)
            {
                char c = text[at++];
                if (c == '"')
                {
                    value = builder.ToString();
                    return true;
                }
                if (c < 0x20)
                    return false;
                if (c != '\\')
                {
                    builder.Append(c);
                    continue;
                }
                if (at >= text.Length)
                    return false;
                char escape = text[at++];
                switch (escape)
                {
                    case '"': builder.Append('"'); break;
                    case '\\': builder.Append('\\'); break;
                    case '/': builder.Append('/'); break;
                    case 'b': builder.Append('\b'); break;
                    case 'f': builder.Append('\f'); break;
                    case 'n': builder.Append('\n'); break;
                    case 'r': builder.Append('\r'); break;
                    case 't': builder.Append('\t'); break;
                    case 'u':
                        int code;
                        if (at + 4 > text.Length ||
                            !int.TryParse(text.Substring(at, 4), NumberStyles.AllowHexSpecifier,
                                          CultureInfo.InvariantCulture, out code))
                            return false;
                        builder.Append((char)code);
                        at += 4;
                        break;
                    default:
                        return false;
                }
            }
            return false;
        }
    }
}
