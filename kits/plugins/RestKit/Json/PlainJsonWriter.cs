using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;
using System.Text;

namespace RestKit
{
    /// The plain engine's writer. Lists and dictionaries become arrays and
    /// objects; any other object becomes an object of its public fields and
    /// properties. A value that fails is logged and skipped, so the text may
    /// end short; it is never null.
    public sealed class PlainJsonWriter
    {
        const string kSeparator = ", ";

        readonly StringBuilder m_Builder = new StringBuilder();
        int m_Depth;

        PlainJsonWriter()
        {
        }

        public static string Write(object value)
        {
            PlainJsonWriter writer = new PlainJsonWriter();
            writer.WriteGuarded(value);
            return writer.m_Builder.ToString();
        }

        void WriteGuarded(object value)
        {
            try
            {
                WriteValue(value);
            }
            catch (Exception e)
            {
                if (e is TargetInvocationException && e.InnerException != null)
                    e = e.InnerException;
                KitUtils.LogObject(string.Format(CultureInfo.InvariantCulture, JsonTexts.PlainWriteError,
                                                 value.GetType().FullName, e.Message));
            }
        }

        void WriteValue(object value)
        {
            if (value == null)
            {
                m_Builder.Append("null");
                return;
            }
            string text = value as string;
            if (text != null)
            {
                WriteQuoted(text);
                return;
            }
            if (value is bool)
            {
                m_Builder.Append((bool)value ? "true" : "false");
                return;
            }
            if (value is double || value is float)
            {
                // Round-trip form, so a read-back gives the same number.
                m_Builder.Append(((IFormattable)value).ToString("R", CultureInfo.InvariantCulture));
                return;
            }
            if (value.GetType().IsPrimitive)
            {
                m_Builder.Append(Convert.ToString(value, CultureInfo.InvariantCulture));
                return;
            }
            if (value is DateTime)
            {
                double seconds = ((DateTime)value - new DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind.Utc)).TotalSeconds;
                WriteQuoted(seconds.ToString(CultureInfo.InvariantCulture));
                return;
            }
            m_Depth++;
            try
            {
                if (m_Depth > JsonTokenizer.MaxDepth)
                    throw new InvalidOperationException("the value nests deeper than " + JsonTokenizer.MaxDepth +
                                                        " levels");
                if (value is IList)
                    WriteList((IList)value);
                else if (value is Dictionary<string, object>)
                    WritePlainDictionary((Dictionary<string, object>)value);
                else if (value is IDictionary)
                    WriteDictionary((IDictionary)value);
                else
                    WriteMembers(value);
            }
            finally
            {
                m_Depth--;
            }
        }

        void WriteList(IList list)
        {
            m_Builder.Append('[');
            for (int i = 0; i < list.Count; i++)
            {
                if (i > 0)
                    m_Builder.Append(kSeparator);
                WriteGuarded(list[i]);
            }
            m_Builder.Append(']');
        }

        void WritePlainDictionary(Dictionary<string, object> dictionary)
        {
            m_Builder.Append('{');
            bool first = true;
            foreach (KeyValuePair<string, object> member in dictionary)
            {
                WriteMemberName(member.Key, ref first);
                WriteGuarded(member.Value);
            }
            m_Builder.Append('}');
        }

        void WriteDictionary(IDictionary dictionary)
        {
            m_Builder.Append('{');
            bool first = true;
            foreach (object key in dictionary.Keys)
            {
                WriteMemberName(Convert.ToString(key, CultureInfo.InvariantCulture), ref first);
                WriteGuarded(dictionary[key]);
            }
            m_Builder.Append('}');
        }

        // Public state only: a writer that showed private fields would put
        // a signer's secrets into the log.
        void WriteMembers(object value)
        {
            m_Builder.Append('{');
            bool first = true;
            Type type = value.GetType();
            foreach (FieldInfo field in type.GetFields(BindingFlags.Instance | BindingFlags.Public))
            {
                WriteMemberName(field.Name, ref first);
                WriteGuarded(field.GetValue(value));
            }
            foreach (PropertyInfo property in type.GetProperties(BindingFlags.Instance | BindingFlags.Public))
            {
                if (!property.CanRead || property.GetIndexParameters().Length > 0)
                    continue;
                WriteMemberName(property.Name, ref first);
                WriteGuarded(property.GetValue(value, null));
            }
            m_Builder.Append('}');
        }

        void WriteMemberName(string name, ref bool first)
        {
            if (!first)
                m_Builder.Append(kSeparator);
            first = false;
            WriteQuoted(name);
            m_Builder.Append(':');
        }

        void WriteQuoted(string text)
        {
            StrategyJsonWriter.WriteQuoted(m_Builder, text, true);
        }
    }
}
