using System;
using System.Collections;
using System.Globalization;
using System.Text;

namespace Analytics
{
    public static partial class JsonText
    {
        /// Writes plain values as compact JSON, every character outside
        /// printable ASCII as an escape.
        public sealed class Serializer
        {
            readonly StringBuilder m_Builder = new StringBuilder();

            public override string ToString()
            {
                return m_Builder.ToString();
            }

            public void SerializeValue(object value)
            {
                if (value == null)
                    m_Builder.Append(Literals.NullWord);
                else if (value is string)
                    SerializeString((string)value);
                else if (value is bool)
                    m_Builder.Append((bool)value ? Literals.TrueWord : Literals.FalseWord);
                else if (value is IList)
                    SerializeArray((IList)value);
                else if (value is IDictionary)
                    SerializeObject((IDictionary)value);
                else if (value is char)
                    SerializeString(new string((char)value, 1));
                else
                    SerializeOther(value);
            }

            void SerializeObject(IDictionary map)
            {
                bool first = true;
                m_Builder.Append('{');
                foreach (object key in map.Keys)
                {
                    if (!first)
                        m_Builder.Append(',');
                    SerializeString(key.ToString());
                    m_Builder.Append(':');
                    SerializeValue(map[key]);
                    first = false;
                }
                m_Builder.Append('}');
            }

            void SerializeArray(IList list)
            {
                m_Builder.Append('[');
                for (int i = 0; i < list.Count; i++)
                {
                    if (i > 0)
                        m_Builder.Append(',');
                    SerializeValue(list[i]);
                }
                m_Builder.Append(']');
            }

            void SerializeString(string text)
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
                            if (c < 32 || c > 126)
                                m_Builder.Append("\\u").Append(((int)c).ToString("x4", CultureInfo.InvariantCulture));
                            else
                                m_Builder.Append(c);
                            break;
                    }
                }
                m_Builder.Append('"');
            }

            void SerializeOther(object value)
            {
                if (value is float || value is double || value is int || value is uint || value is long ||
                    value is sbyte || value is byte || value is short || value is ushort || value is ulong ||
                    value is decimal)
                    m_Builder.Append(Convert.ToString(value, CultureInfo.InvariantCulture));
                else
                    SerializeString(value.ToString());
            }
        }
    }
}
