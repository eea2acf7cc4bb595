using System;
using System.Collections;
using System.Globalization;
using System.Text;

namespace Sinew
{
    /// The compact writer: no white space; numbers in the invariant culture,
    /// so a decimal comma never reaches the text.
    public sealed class JsonSerializer
    {
        readonly StringBuilder m_Builder = new StringBuilder();

        public static string Serialize(object value)
        {
            JsonSerializer serializer = new JsonSerializer();
            serializer.SerializeValue(value);
            return serializer.m_Builder.ToString();
        }

        void SerializeValue(object value)
        {
            string s;
            IList list;
            IDictionary dictionary;
            if (value == null)
                m_Builder.Append("null");
            else if ((s = value as string) != null)
                SerializeString(s);
            else if (value is bool)
                m_Builder.Append((bool)value ? "true" : "false");
            else if ((list = value as IList) != null)
                SerializeArray(list);
            else if ((dictionary = value as IDictionary) != null)
                SerializeObject(dictionary);
            else if (value is char)
                SerializeString(new string((char)value, 1));
            else
                SerializeOther(value);
        }

        void SerializeObject(IDictionary obj)
        {
            bool first = true;
            m_Builder.Append('{');
            foreach (object key in obj.Keys)
            {
                if (!first) m_Builder.Append(',');
                SerializeString(key.ToString());
                m_Builder.Append(':');
                SerializeValue(obj[key]);
                first = false;
            }
            m_Builder.Append('}');
        }

        void SerializeArray(IList array)
        {
            m_Builder.Append('[');
            for (int i = 0; i < array.Count; i++)
            {
                if (i > 0) m_Builder.Append(',');
                SerializeValue(array[i]);
            }
            m_Builder.Append(']');
        }

        void SerializeString(string str)
        {
            m_Builder.Append('"');
            foreach (char c in str)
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
                        int code = c;
                        if (code >= 32 && code <= 126)
                            m_Builder.Append(c);
                        else
                            m_Builder.Append("\\u").Append(code.ToString("x4", CultureInfo.InvariantCulture));
                        break;
                }
            }
            m_Builder.Append('"');
        }

        void SerializeOther(object value)
        {
            if (value is float || value is double || value is int || value is uint || value is long || value is ulong
                || value is sbyte || value is byte || value is short || value is ushort || value is decimal)
                m_Builder.Append(Convert.ToString(value, CultureInfo.InvariantCulture));
            else
                SerializeString(value.ToString());
        }
    }
}
