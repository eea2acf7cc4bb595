using System;
using System.Collections.Generic;
using System.Text;

namespace RestKit
{
    /// Re-indents JSON text for the log in one pass, without parsing it:
    /// one member per line, arrays kept on one line.
    public sealed class JsonFormatter
    {
        public enum JsonContextType
        {
            Object = 0,
            Array = 1,
        }

        const string kIndent = "\t";
        const string kSeparator = " ";

        readonly Stack<JsonContextType> m_Context = new Stack<JsonContextType>();
        bool m_InDoubleString;
        bool m_InSingleString;
        bool m_InValue;
        char m_Previous;

        /// The indented text; null for null input or unbalanced brackets.
        public static string PrettyPrint(string json)
        {
            try
            {
                return new JsonFormatter().Format(json);
            }
            catch (Exception)
            {
                return null;
            }
        }

        public static void AppendIndent(int count, StringBuilder builder)
        {
            for (int i = 0; i < count; i++)
                builder.Append(kIndent);
        }

        public bool InString()
        {
            return m_InDoubleString || m_InSingleString;
        }

        public string Format(string json)
        {
            StringBuilder output = new StringBuilder(json.Length * 2);
            foreach (char c in json)
            {
                Handle(c, output);
                m_Previous = c;
            }
            return output.ToString();
        }

        void Handle(char c, StringBuilder output)
        {
            switch (c)
            {
                case ' ':
                    if (InString())
                        output.Append(c);
                    return;
                case '"':
                    if (!m_InSingleString && m_Previous != '\\')
                        m_InDoubleString = !m_InDoubleString;
                    output.Append(c);
                    return;
                case '\'':
                    if (!m_InDoubleString && m_Previous != '\\')
                        m_InSingleString = !m_InSingleString;
                    output.Append(c);
                    return;
            }
            if (InString())
            {
                output.Append(c);
                return;
            }
            switch (c)
            {
                case '{':
                    if (m_InValue || (m_Context.Count > 0 && m_Context.Peek() != JsonContextType.Array))
                    {
                        output.Append(Environment.NewLine);
                        AppendIndent(m_Context.Count, output);
                    }
                    output.Append(c);
                    m_Context.Push(JsonContextType.Object);
                    output.Append(Environment.NewLine);
                    AppendIndent(m_Context.Count, output);
                    return;
                case '}':
                    output.Append(Environment.NewLine);
                    m_Context.Pop();
                    AppendIndent(m_Context.Count, output);
                    output.Append(c);
                    return;
                case '[':
                    output.Append(c);
                    m_Context.Push(JsonContextType.Array);
                    return;
                case ']':
                    output.Append(c);
                    m_Context.Pop();
                    return;
                case ':':
                    m_InValue = true;
                    output.Append(c).Append(kSeparator);
                    return;
                case ',':
                    output.Append(c).Append(kSeparator);
                    if (m_Context.Peek() != JsonContextType.Array)
                    {
                        AppendIndent(m_Context.Count, output);
                        output.Append(Environment.NewLine);
                        AppendIndent(m_Context.Count, output);
                        m_InValue = false;
                    }
                    return;
            }
            output.Append(c);
        }
    }
}
