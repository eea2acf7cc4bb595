using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Text;

namespace Sinew
{
    /// A lenient reader: malformed parts become nulls or are skipped. Only
    /// the end of input where a character is needed, a bad four-digit escape
    /// and nesting deeper than MaxDepth raise errors; the depth limit keeps
    /// a hostile document from overflowing the stack, which cannot be caught.
    public sealed class JsonParser : IDisposable
    {
        public const int MaxDepth = 256;
        const string WhiteSpace = " \t\n\r\f\v\u00a0\ufeff";
        const string WordBreak = " \t\n\r\f\v\u00a0\ufeff{}[],:\"";

        TextReader m_Reader;
        int m_Depth;

        JsonParser(TextReader reader) { m_Reader = reader; }

        public static object Parse(TextReader reader)
        {
            using (JsonParser parser = new JsonParser(reader))
                return parser.ParseValue();
        }

        public void Dispose()
        {
            if (m_Reader != null) m_Reader.Dispose();
            m_Reader = null;
        }

        char PeekChar { get { return Convert.ToChar(m_Reader.Peek()); } }
        char NextChar { get { return Convert.ToChar(m_Reader.Read()); } }
        bool AtEnd { get { return m_Reader.Peek() == -1; } }

        string NextWord()
        {
            StringBuilder word = new StringBuilder();
            while (WordBreak.IndexOf(PeekChar) < 0)
            {
                word.Append(NextChar);
                if (AtEnd) break;
            }
            return word.ToString();
        }

        void EatWhitespace()
        {
            while (WhiteSpace.IndexOf(PeekChar) >= 0)
            {
                m_Reader.Read();
                if (AtEnd) break;
            }
        }

        JsonToken NextToken()
        {
            EatWhitespace();
            if (AtEnd) return JsonToken.None;
            switch (PeekChar)
            {
                case '{': return JsonToken.CurlyOpen;
                case '}': m_Reader.Read(); return JsonToken.CurlyClose;
                case '[': return JsonToken.SquaredOpen;
                case ']': m_Reader.Read(); return JsonToken.SquaredClose;
                case ',': m_Reader.Read(); return JsonToken.Comma;
                case '"': return JsonToken.String;
                case ':': return JsonToken.Colon;
                case '0': case '1': case '2': case '3': case '4':
                case '5': case '6': case '7': case '8': case '9':
                case '-':
                    return JsonToken.Number;
            }
            switch (NextWord())
            {
                case "false": return JsonToken.False;
                case "true": return JsonToken.True;
                case "null": return JsonToken.Null;
            }
            return JsonToken.None;
        }

        object ParseValue() { return ParseByToken(NextToken()); }

        object ParseByToken(JsonToken token)
        {
            switch (token)
            {
                case JsonToken.String: return ParseString();
                case JsonToken.Number: return ParseNumber();
                case JsonToken.CurlyOpen: return ParseNested(true);
                case JsonToken.SquaredOpen: return ParseNested(false);
                case JsonToken.True: return true;
                case JsonToken.False: return false;
                case JsonToken.Colon:
                    // A colon where a value belongs reads as null; it is taken,
                    // or an array holding one would append nulls for ever.
                    m_Reader.Read();
                    return null;
                default: return null;
            }
        }

        object ParseNested(bool isObject)
        {
            if (++m_Depth > MaxDepth)
                throw new FormatException("JSON nesting deeper than " + MaxDepth + " levels.");
            object result = isObject ? (object)ParseObject() : ParseArray();
            m_Depth--;
            return result;
        }

        Dictionary<string, object> ParseObject()
        {
            Dictionary<string, object> table = new Dictionary<string, object>();
            m_Reader.Read();
            while (true)
            {
                switch (NextToken())
                {
                    case JsonToken.None:
                        return null;
                    case JsonToken.CurlyClose:
                        return table;
                    case JsonToken.Comma:
                        continue;
                    default:
                        string name = ParseString();
                        if (NextToken() != JsonToken.Colon) return null;
                        m_Reader.Read();
                        table[name] = ParseValue();
                        break;
                }
            }
        }

        List<object> ParseArray()
        {
            List<object> array = new List<object>();
            m_Reader.Read();
            while (true)
            {
                JsonToken token = NextToken();
                switch (token)
                {
                    case JsonToken.None:
                        return null;
                    case JsonToken.SquaredClose:
                        return array;
                    case JsonToken.Comma:
                        continue;
                    default:
                        array.Add(ParseByToken(token));
                        break;
                }
            }
        }

        string ParseString()
        {
            StringBuilder s = new StringBuilder();
            m_Reader.Read();
            while (!AtEnd)
            {
                char c = NextChar;
                if (c == '"') break;
                if (c != '\\')
                {
                    s.Append(c);
                    continue;
                }
                if (AtEnd) break;
                c = NextChar;
                switch (c)
                {
                    case '"': case '\\': case '/': s.Append(c); break;
                    case 'b': s.Append('\b'); break;
                    case 'f': s.Append('\f'); break;
                    case 'n': s.Append('\n'); break;
                    case 'r': s.Append('\r'); break;
                    case 't': s.Append('\t'); break;
                    case 'u':
                        char[] hex = new char[4];
                        for (int i = 0; i < 4; i++) hex[i] = NextChar;
                        s.Append((char)Convert.ToInt32(new string(hex), 16));
                        break;
                }
            }
            return s.ToString();
        }

        object ParseNumber()
        {
            float value;
            if (float.TryParse(NextWord(), NumberStyles.Float, CultureInfo.InvariantCulture, out value)) return value;
            return 0f;
        }
    }
}
