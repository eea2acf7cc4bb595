using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Text;

/// The video-sharing binding's own small JSON codec: plain dictionaries,
/// lists, texts, 64-bit integers and floats, bools and null. Lenient where
/// the SDK's answers are (commas optional, stray tokens read as null);
/// a failed container is null in its parent.
public static class ReelcastJson
{
    /// How deep containers may nest, reading or writing: deeper input fails
    /// the whole decode, so hostile text cannot overflow the stack.
    const int kMaxDepth = 256;

    public enum Token
    {
        None = 0,
        ObjectOpen = 1,
        ObjectClose = 2,
        ArrayOpen = 3,
        ArrayClose = 4,
        Colon = 5,
        Comma = 6,
        String = 7,
        Number = 8,
        True = 9,
        False = 10,
        Null = 11,
    }

    /// Null for null text, an empty or blank text, or a failed top value. A
    /// \u escape without four hexadecimal digits raises FormatException.
    public static object Decode(string json)
    {
        if (json == null)
            return null;
        using (Parser parser = new Parser(json))
        {
            try
            {
                return parser.ParseValue();
            }
            catch (TooDeepException)
            {
                return null;
            }
        }
    }

    /// Compact JSON; null when the value nests deeper than the reader
    /// accepts (a value that leads back to itself does).
    public static string Encode(object value)
    {
        Writer writer = new Writer();
        return writer.WriteValue(value, 0) ? writer.Text() : null;
    }

    sealed class TooDeepException : Exception
    {
    }

    public sealed class Parser : IDisposable
    {
        static Dictionary<string, Token> s_Words;

        StringReader m_Reader;
        int m_Depth;

        public Parser(string json)
        {
            m_Reader = new StringReader(json);
        }

        public void Dispose()
        {
            if (m_Reader != null)
                m_Reader.Dispose();
            m_Reader = null;
        }

        static Dictionary<string, Token> Words
        {
            get
            {
                if (s_Words == null)
                    s_Words = new Dictionary<string, Token> { { "false", Token.False }, { "true", Token.True }, { "null", Token.Null } };
                return s_Words;
            }
        }

        int Peek()
        {
            return m_Reader.Peek();
        }

        char Take()
        {
            return (char)m_Reader.Read();
        }

        static bool IsWhitespace(int c)
        {
            return c == ' ' || c == '\t' || c == '\n' || c == '\r';
        }

        static bool IsWordBreak(int c)
        {
            return IsWhitespace(c) || "{}[],:\"".IndexOf((char)c) >= 0;
        }

        string NextWord()
        {
            StringBuilder word = new StringBuilder();
            while (Peek() != -1 && !IsWordBreak(Peek()))
                word.Append(Take());
            return word.ToString();
        }

        Token NextToken()
        {
            while (IsWhitespace(Peek()))
                Take();
            int c = Peek();
            if (c == -1)
                return Token.None;
            switch ((char)c)
            {
                case '{': return Token.ObjectOpen;
                case '[': return Token.ArrayOpen;
                case '}': Take(); return Token.ObjectClose;
                case ']': Take(); return Token.ArrayClose;
                case ',': Take(); return Token.Comma;
                case '"': return Token.String;
                case ':': return Token.Colon;
            }
            if (c == '-' || (c >= '0' && c <= '9'))
                return Token.Number;
            Token word;
            return Words.TryGetValue(NextWord(), out word) ? word : Token.None;
        }

        public object ParseValue()
        {
            return ParseByToken(NextToken());
        }

        object ParseByToken(Token token)
        {
            switch (token)
            {
                case Token.String: return ParseString();
                case Token.Number: return ParseNumber();
                case Token.ObjectOpen: return ParseObject();
                case Token.ArrayOpen: return ParseArray();
                case Token.True: return true;
                case Token.False: return false;
                case Token.Colon:
                    // A colon where a value belongs reads as null; taking it
                    // keeps the reader moving.
                    Take();
                    return null;
            }
            return null;
        }

        void Enter()
        {
            if (++m_Depth > kMaxDepth)
                throw new TooDeepException();
        }

        Dictionary<string, object> ParseObject()
        {
            Dictionary<string, object> map = new Dictionary<string, object>();
            Take();
            Enter();
            try
            {
                while (true)
                {
                    Token token = NextToken();
                    if (token == Token.None)
                        return null;
                    if (token == Token.ObjectClose)
                        return map;
                    if (token == Token.Comma)
                        continue;
                    string name = ParseString();
                    if (NextToken() != Token.Colon)
                        return null;
                    Take();
                    // A repeated key keeps its last value.
                    map[name] = ParseValue();
                }
            }
            finally
            {
                m_Depth--;
            }
        }

        List<object> ParseArray()
        {
            List<object> list = new List<object>();
            Take();
            Enter();
            try
            {
                while (true)
                {
                    Token token = NextToken();
                    if (token == Token.None)
                        return null;
                    if (token == Token.ArrayClose)
                        return list;
                    if (token == Token.Comma)
                        continue;
                    list.Add(ParseByToken(token));
                }
            }
            finally
            {
                m_Depth--;
            }
        }

        string ParseString()
        {
            Take();
            StringBuilder text = new StringBuilder();
            while (Peek() != -1)
            {
                char c = Take();
                if (c == '"')
                    break;
                if (c != '\\')
                {
                    text.Append(c);
                    continue;
                }
                if (Peek() == -1)
                    break;
                char escape = Take();
                switch (escape)
                {
                    case '"':
                    case '\\':
                    case '/':
                        text.Append(escape);
                        break;
                    case 'b': text.Append('\b'); break;
                    case 'f': text.Append('\f'); break;
                    case 'n': text.Append('\n'); break;
                    case 'r': text.Append('\r'); break;
                    case 't': text.Append('\t'); break;
                    case 'u':
                        text.Append(ReadCodeUnit());
                        break;
                }
            }
            return text.ToString();
        }

        char ReadCodeUnit()
        {
            int code = 0;
            for (int i = 0; i < 4; i++)
            {
                int c = m_Reader.Read();
                int digit = c >= '0' && c <= '9' ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                    : -1;
                if (digit < 0)
                    throw new FormatException("A \\u escape needs four hexadecimal digits");
                code = code * 16 + digit;
            }
            return (char)code;
        }

        object ParseNumber()
        {
            string word = NextWord();
            CultureInfo invariant = CultureInfo.InvariantCulture;
            if (word.IndexOf('.') >= 0 || word.IndexOf('e') >= 0 || word.IndexOf('E') >= 0)
            {
                double number;
                if (!double.TryParse(word, NumberStyles.Float, invariant, out number))
                    return 0.0;
                // The runtime reads "-0.0" as positive zero.
                return number == 0 && word.StartsWith("-", StringComparison.Ordinal) ? -0.0 : number;
            }
            long integer;
            return long.TryParse(word, NumberStyles.AllowLeadingSign, invariant, out integer) ? integer : 0L;
        }
    }

    public sealed class Writer
    {
        readonly StringBuilder m_Builder = new StringBuilder();

        public string Text()
        {
            return m_Builder.ToString();
        }

        public bool WriteValue(object value, int depth)
        {
            if (value == null)
                m_Builder.Append("null");
            else if (value is string)
                WriteString((string)value);
            else if (value is bool)
                m_Builder.Append((bool)value ? "true" : "false");
            else if (value is IList)
                return WriteList((IList)value, depth + 1);
            else if (value is IDictionary)
                return WriteDictionary((IDictionary)value, depth + 1);
            else if (value is char)
                WriteString(value.ToString());
            else if (!WriteNumber(value))
                WriteString(value.ToString());
            return true;
        }

        bool WriteList(IList list, int depth)
        {
            if (depth > kMaxDepth)
                return false;
            m_Builder.Append('[');
            for (int i = 0; i < list.Count; i++)
            {
                if (i > 0)
                    m_Builder.Append(',');
                if (!WriteValue(list[i], depth))
                    return false;
            }
            m_Builder.Append(']');
            return true;
        }

        bool WriteDictionary(IDictionary dictionary, int depth)
        {
            if (depth > kMaxDepth)
                return false;
            m_Builder.Append('{');
            bool first = true;
            foreach (object key in dictionary.Keys)
            {
                if (!first)
                    m_Builder.Append(',');
                first = false;
                WriteString(Convert.ToString(key, CultureInfo.InvariantCulture));
                m_Builder.Append(':');
                if (!WriteValue(dictionary[key], depth))
                    return false;
            }
            m_Builder.Append('}');
            return true;
        }

        bool WriteNumber(object value)
        {
            CultureInfo invariant = CultureInfo.InvariantCulture;
            if (value is float)
                m_Builder.Append(((float)value).ToString("G7", invariant));
            else if (value is double)
                m_Builder.Append(((double)value).ToString("G15", invariant));
            else if (value is int || value is uint || value is long || value is sbyte || value is byte ||
                     value is short || value is ushort || value is ulong || value is decimal)
                m_Builder.Append(((IFormattable)value).ToString(null, invariant));
            else
                return false;
            return true;
        }

        void WriteString(string text)
        {
            m_Builder.Append('"');
            foreach (char c in text)
            {
                switch (c)
                {
                    case '"': m_Builder.Append("\\\""); break;
                    case '\\': m_Builder.Append("\\\\"); break;
                    case '\b': m_Builder.Append("\\b"); break;
                    case '\f': m_Builder.Append("\\f"); break;
                    case '\n': m_Builder.Append("\\n"); break;
                    case '\r': m_Builder.Append("\\r"); break;
                    case '\t': m_Builder.Append("\\t"); break;
                    default:
                        if (c >= ' ' && c <= '~')
                            m_Builder.Append(c);
                        else
                            m_Builder.Append("\\u").Append(((int)c).ToString("x4", CultureInfo.InvariantCulture));
                        break;
                }
            }
            m_Builder.Append('"');
        }
    }
}
