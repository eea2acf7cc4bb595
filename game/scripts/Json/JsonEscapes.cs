using System.Globalization;
using System.Text;

namespace Json
{
    /// JSON's string escapes, for text that enters or leaves a string node.
    /// The tree itself never decodes: callers escape what they put in and
    /// unescape what they show.
    static class JsonEscapes
    {
        public static string Escape(string raw)
        {
            if (raw == null)
                return null;
            StringBuilder builder = null;
            for (int i = 0; i < raw.Length; i++)
            {
                char c = raw[i];
                string escape = EscapeOf(c);
                if (escape == null)
                {
                    if (builder != null)
                        builder.Append(c);
                    continue;
                }
                if (builder == null)
                    builder = new StringBuilder(raw, 0, i, raw.Length + 16);
                builder.Append(escape);
            }
            return builder == null ? raw : builder.ToString();
        }

        static string EscapeOf(char c)
        {
            switch (c)
            {
                case '"': return "\\\"";
                case '\\': return "\\\\";
                case '\b': return "\\b";
                case '\f': return "\\f";
                case '\n': return "\\n";
                case '\r': return "\\r";
                case '\t': return "\\t";
            }
            if (c < 0x20)
                return "\\u" + ((int)c).ToString("x4", CultureInfo.InvariantCulture);
            return null;
        }

        /// An escape that JSON does not know, or a short or non-hex \u, stands as written.
        public static string Unescape(string written)
        {
            if (written == null || written.IndexOf('\\') < 0)
                return written;
            StringBuilder builder = new StringBuilder(written.Length);
            for (int i = 0; i < written.Length; i++)
            {
                char c = written[i];
                if (c != '\\' || i + 1 >= written.Length)
                {
                    builder.Append(c);
                    continue;
                }
                char next = written[i + 1];
                int code;
                switch (next)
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
                        if (i + 6 <= written.Length &&
                            int.TryParse(written.Substring(i + 2, 4), NumberStyles.AllowHexSpecifier,
                                         CultureInfo.InvariantCulture, out code))
                        {
                            builder.Append((char)code);
                            i += 4;
                            break;
                        }
                        builder.Append(c).Append(next);
                        break;
                    default:
                        builder.Append(c).Append(next);
                        break;
                }
                i++;
            }
            return builder.ToString();
        }
    }
}
