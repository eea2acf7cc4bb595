using System;
using System.Globalization;
using System.Text;

namespace RestKit
{
    /// The strategy engine's reader: one pass over the characters with one
    /// index; any failed step clears the success flag and records where.
    sealed class StrategyJsonReader
    {
        const bool kExtendedWhitespace = true;

        readonly char[] m_Json;
        int m_Index;
        int m_Depth;

        public bool success = true;
        public int failureIndex = -1;

        public StrategyJsonReader(string json)
        {
            m_Json = json.ToCharArray();
        }

        public object ReadRoot()
        {
            return ReadValue();
        }

        void Fail()
        {
            if (success)
                failureIndex = m_Index;
            success = false;
        }

        object ReadValue()
        {
            switch (JsonTokenizer.LookAhead(m_Json, m_Index, kExtendedWhitespace))
            {
                case JsonToken.String:
                    return ReadString();
                case JsonToken.Number:
                    return ReadNumber();
                case JsonToken.ObjectOpen:
                    return ReadObject();
                case JsonToken.ArrayOpen:
                    return ReadArray();
                case JsonToken.True:
                    JsonTokenizer.Next(m_Json, ref m_Index, kExtendedWhitespace);
                    return true;
                case JsonToken.False:
                    JsonTokenizer.Next(m_Json, ref m_Index, kExtendedWhitespace);
                    return false;
                case JsonToken.Null:
                    JsonTokenizer.Next(m_Json, ref m_Index, kExtendedWhitespace);
                    return null;
            }
            Fail();
            return null;
        }

        bool Enter()
        {
            if (++m_Depth <= JsonTokenizer.MaxDepth)
                return true;
            Fail();
            return false;
        }

        JsonObjectMap ReadObject()
        {
            JsonObjectMap map = new JsonObjectMap();
            JsonTokenizer.Next(m_Json, ref m_Index, kExtendedWhitespace);
            if (!Enter())
                return null;
            while (true)
            {
                JsonToken token = JsonTokenizer.LookAhead(m_Json, m_Index, kExtendedWhitespace);
                if (token == JsonToken.None)
                {
                    Fail();
                    return null;
                }
                if (token == JsonToken.Comma)
                {
                    JsonTokenizer.Next(m_Json, ref m_Index, kExtendedWhitespace);
                    continue;
                }
                if (token == JsonToken.ObjectClose)
                {
                    JsonTokenizer.Next(m_Json, ref m_Index, kExtendedWhitespace);
                    m_Depth--;
                    return map;
                }
                string name = ReadString();
                if (!success)
                    return null;
                if (JsonTokenizer.Next(m_Json, ref m_Index, kExtendedWhitespace) != JsonToken.Colon)
                {
                    Fail();
                    return null;
                }
                object value = ReadValue();
                if (!success)
                    return null;
                map[name] = value;
            }
        }

        JsonArrayList ReadArray()
        {
            JsonArrayList list = new JsonArrayList();
            JsonTokenizer.Next(m_Json, ref m_Index, kExtendedWhitespace);
            if (!Enter())
                return null;
            while (true)
            {
                JsonToken token = JsonTokenizer.LookAhead(m_Json, m_Index, kExtendedWhitespace);
                if (token == JsonToken.None)
                {
                    Fail();
                    return null;
                }
                if (token == JsonToken.Comma)
                {
                    JsonTokenizer.Next(m_Json, ref m_Index, kExtendedWhitespace);
                    continue;
                }
                if (token == JsonToken.ArrayClose)
                {
                    JsonTokenizer.Next(m_Json, ref m_Index, kExtendedWhitespace);
                    m_Depth--;
                    return list;
                }
                object value = ReadValue();
                if (!success)
                    return null;
                list.Add(value);
            }
        }

        string ReadString()
        {
            JsonTokenizer.SkipWhitespace(m_Json, ref m_Index, kExtendedWhitespace);
            // The opening quote is taken unchecked: callers looked ahead, and
            // an object's key position takes whatever character is there.
            m_Index++;
            StringBuilder text = new StringBuilder(2000);
            while (true)
            {
                if (m_Index >= m_Json.Length)
                {
                    Fail();
                    return null;
                }
                char c = m_Json[m_Index++];
                if (c == '"')
                    return text.ToString();
                if (c != '\\')
                {
                    text.Append(c);
                    continue;
                }
                if (m_Index >= m_Json.Length)
                {
                    Fail();
                    return null;
                }
                char escape = m_Json[m_Index++];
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
                        if (!ReadUnicodeEscape(text))
                        {
                            Fail();
                            return null;
                        }
                        break;
                    default:
                        // An escape that names nothing is dropped.
                        break;
                }
            }
        }

        bool ReadUnicodeEscape(StringBuilder text)
        {
            uint code;
            if (m_Json.Length - m_Index < 4 || !ParseHex(m_Index, out code))
                return false;
            m_Index += 4;
            if (code >= 0xD800 && code <= 0xDBFF)
            {
                uint low;
                if (m_Json.Length - m_Index < 6 || m_Json[m_Index] != '\\' || m_Json[m_Index + 1] != 'u' ||
                    !ParseHex(m_Index + 2, out low) || low < 0xDC00 || low > 0xDFFF)
                    return false;
                text.Append((char)code);
                text.Append((char)low);
                m_Index += 6;
                return true;
            }
            // A low surrogate without its high one names no character.
            if (code >= 0xDC00 && code <= 0xDFFF)
                return false;
            text.Append(char.ConvertFromUtf32((int)code));
            return true;
        }

        bool ParseHex(int at, out uint code)
        {
            return uint.TryParse(new string(m_Json, at, 4), NumberStyles.HexNumber, CultureInfo.InvariantCulture,
                                 out code);
        }

        object ReadNumber()
        {
            string run = JsonTokenizer.NumberRun(m_Json, ref m_Index, kExtendedWhitespace);
            if (run.IndexOf('.') >= 0 || run.IndexOf('e') >= 0 || run.IndexOf('E') >= 0)
            {
                double number;
                if (double.TryParse(run, NumberStyles.Any, CultureInfo.InvariantCulture, out number))
                    return JsonTokenizer.KeepNegativeZero(run, number);
            }
            else
            {
                long integer;
                if (long.TryParse(run, NumberStyles.Any, CultureInfo.InvariantCulture, out integer))
                    return integer;
            }
            Fail();
            return null;
        }
    }
}
