using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Text;

namespace RestKit
{
    /// The strategy engine's writer: compact JSON, no white space; values it
    /// does not know are handed to the serializer strategy for a plain value.
    sealed class StrategyJsonWriter
    {
        readonly SerializerStrategy m_Strategy;
        readonly StringBuilder m_Builder;
        int m_Depth;

        public StrategyJsonWriter(SerializerStrategy strategy, StringBuilder builder)
        {
            m_Strategy = strategy;
            m_Builder = builder;
        }

        public bool WriteValue(object value)
        {
            if (value is string)
            {
                WriteQuoted(m_Builder, (string)value);
                return true;
            }
            IDictionary<string, object> plain = value as IDictionary<string, object>;
            if (plain != null)
                return WriteObject(plain.Keys, plain.Values);
            IDictionary<string, string> texts = value as IDictionary<string, string>;
            if (texts != null)
                return WriteObject(texts.Keys, texts.Values);
            IDictionary dictionary = value as IDictionary;
            if (dictionary != null)
                return WriteObject(dictionary.Keys, dictionary.Values);
            IEnumerable items = value as IEnumerable;
            if (items != null)
                return WriteArray(items);
            if (WriteNumber(value))
                return true;
            if (value is bool)
            {
                m_Builder.Append((bool)value ? "true" : "false");
                return true;
            }
            if (value == null)
            {
                m_Builder.Append("null");
                return true;
            }
            object plainValue;
            if (!m_Strategy.TryToPlainValue(value, out plainValue))
                return false;
            // The plain value counts as one level, so a value whose plain form
            // leads back to itself ends at the depth bound.
            if (!Enter())
                return false;
            bool written = WriteValue(plainValue);
            m_Depth--;
            return written;
        }

        bool Enter()
        {
            return ++m_Depth <= JsonTokenizer.MaxDepth;
        }

        bool WriteObject(IEnumerable keys, IEnumerable values)
        {
            if (!Enter())
                return false;
            m_Builder.Append('{');
            IEnumerator key = keys.GetEnumerator();
            IEnumerator value = values.GetEnumerator();
            bool first = true;
            while (key.MoveNext() && value.MoveNext())
            {
                if (!first)
                    m_Builder.Append(',');
                first = false;
                string name = key.Current as string;
                if (name != null)
                    WriteQuoted(m_Builder, name);
                else if (!WriteValue(key.Current))
                    return false;
                m_Builder.Append(':');
                if (!WriteValue(value.Current))
                    return false;
            }
            m_Builder.Append('}');
            m_Depth--;
            return true;
        }

        bool WriteArray(IEnumerable items)
        {
            if (!Enter())
                return false;
            m_Builder.Append('[');
            bool first = true;
            foreach (object item in items)
            {
                if (!first)
                    m_Builder.Append(',');
                first = false;
                if (!WriteValue(item))
                    return false;
            }
            m_Builder.Append(']');
            m_Depth--;
            return true;
        }

        bool WriteNumber(object value)
        {
            CultureInfo invariant = CultureInfo.InvariantCulture;
            if (value is long)
                m_Builder.Append(((long)value).ToString(invariant));
            else if (value is ulong)
                m_Builder.Append(((ulong)value).ToString(invariant));
            else if (value is int)
                m_Builder.Append(((int)value).ToString(invariant));
            else if (value is uint)
                m_Builder.Append(((uint)value).ToString(invariant));
            else if (value is decimal)
                m_Builder.Append(((decimal)value).ToString(invariant));
            else if (value is float)
                m_Builder.Append(((float)value).ToString(invariant));
            else if (value is double || value is sbyte || value is byte || value is short || value is ushort)
                m_Builder.Append(Convert.ToDouble(value, invariant).ToString("R", invariant));
            else
                return false;
            return true;
        }

        public static void WriteQuoted(StringBuilder builder, string text)
        {
            WriteQuoted(builder, text, false);
        }

        /// A JSON string: quote, backslash and the five named controls
        /// escaped, other controls as \u; with asciiOnly everything outside
        /// 32-126 as \u too (the plain writer's form).
        public static void WriteQuoted(StringBuilder builder, string text, bool asciiOnly)
        {
            builder.Append('"');
            foreach (char c in text)
            {
                switch (c)
                {
                    case '"': builder.Append("\\\""); break;
                    case '\\': builder.Append("\\\\"); break;
                    case '\b': builder.Append("\\b"); break;
                    case '\f': builder.Append("\\f"); break;
                    case '\n': builder.Append("\\n"); break;
                    case '\r': builder.Append("\\r"); break;
                    case '\t': builder.Append("\\t"); break;
                    default:
                        if (c < ' ' || (asciiOnly && c > '~'))
                            builder.Append("\\u").Append(((int)c).ToString("x4", CultureInfo.InvariantCulture));
                        else
                            builder.Append(c);
                        break;
                }
            }
            builder.Append('"');
        }
    }
}
