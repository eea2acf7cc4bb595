using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text;

namespace RestKit
{
    /// The plain engine's reader: Dictionary and List trees; a failure is a
    /// null result, which cannot be told from a JSON null at the top. Every
    /// failure is such a result, never an exception, and the read is linear
    /// in the text.
    public sealed class PlainJsonParser
    {
        const bool kExtendedWhitespace = false;

        readonly char[] m_Json;
        int m_Index;
        int m_Depth;
        int m_FailureIndex = -1;

        PlainJsonParser(string json)
        {
            m_Json = json.ToCharArray();
        }

        public static object Parse(string json)
        {
            int failureIndex;
            return Parse(json, out failureIndex);
        }

        /// As Parse, with the index where reading failed (-1 when it did not).
        public static object Parse(string json, out int failureIndex)
        {
            failureIndex = -1;
            if (json == null)
                return null;
            PlainJsonParser parser = new PlainJsonParser(json);
            bool ok;
            object value = parser.ReadValue(out ok);
            failureIndex = ok ? -1 : parser.m_FailureIndex;
            return ok ? value : null;
        }

        bool Fail()
        {
            if (m_FailureIndex < 0)
                m_FailureIndex = m_Index;
            return false;
        }

        T Failed<T>() where T : class
        {
            Fail();
            return null;
        }

        object ReadValue(out bool ok)
        {
            ok = true;
            switch (JsonTokenizer.LookAhead(m_Json, m_Index, kExtendedWhitespace))
            {
                case JsonToken.String:
                    {
                        string text = ReadString();
                        ok = text != null || Fail();
                        return text;
                    }
                case JsonToken.Number:
                    return ReadNumber(out ok);
                case JsonToken.ObjectOpen:
                    {
                        Dictionary<string, object> map = ReadObject();
                        ok = map != null;
                        return map;
                    }
                case JsonToken.ArrayOpen:
                    {
                        List<object> list = ReadArray();
                        ok = list != null;
                        return list;
                    }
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
            ok = Fail();
            return null;
        }

        Dictionary<string, object> ReadObject()
        {
            Dictionary<string, object> map = new Dictionary<string, object>();
            JsonTokenizer.Next(m_Json, ref m_Index, kExtendedWhitespace);
            if (++m_Depth > JsonTokenizer.MaxDepth)
                return Failed<Dictionary<string, object>>();
            while (true)
            {
                JsonToken token = JsonTokenizer.LookAhead(m_Json, m_Index, kExtendedWhitespace);
                if (token == JsonToken.None)
                    return Failed<Dictionary<string, object>>();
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
                if (name == null)
                    return Failed<Dictionary<string, object>>();
                if (JsonTokenizer.Next(m_Json, ref m_Index, kExtendedWhitespace) != JsonToken.Colon)
                    return Failed<Dictionary<string, object>>();
                bool ok;
                object value = ReadValue(out ok);
                if (!ok)
                    return null;
                map[name] = value;
            }
        }

        List<object> ReadArray()
        {
            List<object> list = new List<object>();
            JsonTokenizer.Next(m_Json, ref m_Index, kExtendedWhitespace);
            if (++m_Depth > JsonTokenizer.MaxDepth)
                return Failed<List<object>>();
            while (true)
            {
                JsonToken token = JsonTokenizer.LookAhead(m_Json, m_Index, kExtendedWhitespace);
                if (token == JsonToken.None)
                    return Failed<List<object>>();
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
                bool ok;
                object value = ReadValue(out ok);
                if (!ok)
                    return null;
                list.Add(value);
            }
        }

        // Null when the string ends before its closing quote.
        string ReadString()
        {
            JsonTokenizer.SkipWhitespace(m_Json, ref m_Index, kExtendedWhitespace);
            m_Index++;
            StringBuilder text = new StringBuilder();
            while (m_Index < m_Json.Length)
            {
                char c = m_Json[m_Index++];
                if (c == '"')
                    return text.ToString();
                if (c != '\\')
                {
                    text.Append(c);
                    continue;
                }
                if (m_Index >= m_Json.Length)
                    return null;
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
                        if (m_Json.Length - m_Index < 4)
                            return null;
                        text.Append(UnicodeEscape(new string(m_Json, m_Index, 4)));
                        m_Index += 4;
                        break;
                }
            }
            return null;
        }

        // The character of the code point; the four digits themselves when
        // they name none (this engine never joins surrogate pairs).
        static string UnicodeEscape(string digits)
        {
            uint code;
            if (!uint.TryParse(digits, NumberStyles.HexNumber, CultureInfo.InvariantCulture, out code) ||
                (code >= 0xD800 && code <= 0xDFFF))
                return digits;
            return char.ConvertFromUtf32((int)code);
        }

        // A run that neither integer nor float parsing takes (a second point,
        // a lone sign, a float beyond the 64-bit range) fails the read there.
        object ReadNumber(out bool ok)
        {
            JsonTokenizer.SkipWhitespace(m_Json, ref m_Index, kExtendedWhitespace);
            int start = m_Index;
            string run = JsonTokenizer.NumberRun(m_Json, ref m_Index, kExtendedWhitespace);
            CultureInfo invariant = CultureInfo.InvariantCulture;
            ok = true;
            if (run.IndexOf('.') < 0)
            {
                long integer;
                if (long.TryParse(run, NumberStyles.Integer, invariant, out integer))
                    return integer;
            }
            double number;
            if (double.TryParse(run, NumberStyles.Float | NumberStyles.AllowThousands, invariant, out number))
                return JsonTokenizer.KeepNegativeZero(run, number);
            m_Index = start;
            ok = Fail();
            return null;
        }
    }
}
