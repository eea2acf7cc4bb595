using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Text;

namespace ScriptLayouts
{
    // A JSON object that keeps its members in the order they were set, and
    // writes itself with its values (texts, booleans, integers, lists,
    // further objects).
    sealed class Json
    {
        readonly List<KeyValuePair<string, object>> members = new List<KeyValuePair<string, object>>();

        public void Set(string name, object value)
        {
            for (int i = 0; i < members.Count; i++)
                if (members[i].Key == name)
                {
                    members[i] = new KeyValuePair<string, object>(name, value);
                    return;
                }
            members.Add(new KeyValuePair<string, object>(name, value));
        }

        public override string ToString()
        {
            var text = new StringBuilder();
            Write(this, text, 0);
            text.Append('\n');
            return text.ToString();
        }

        static void Write(object value, StringBuilder text, int indent)
        {
            if (value == null)
                text.Append("null");
            else if (value is string)
                Quote((string)value, text);
            else if (value is bool)
                text.Append((bool)value ? "true" : "false");
            else if (value is int)
                text.Append(((int)value).ToString(CultureInfo.InvariantCulture));
            else if (value is Json)
                WriteObject((Json)value, text, indent);
            else if (value is IEnumerable)
                WriteList((IEnumerable)value, text, indent);
            else
                throw new ArgumentException("no JSON form for " + value.GetType());
        }

        static void WriteObject(Json value, StringBuilder text, int indent)
        {
            if (value.members.Count == 0)
            {
                text.Append("{}");
                return;
            }
            text.Append('{');
            for (int i = 0; i < value.members.Count; i++)
            {
                text.Append(i == 0 ? "\n" : ",\n").Append(' ', indent + 1);
                Quote(value.members[i].Key, text);
                text.Append(": ");
                Write(value.members[i].Value, text, indent + 1);
            }
            text.Append('\n').Append(' ', indent).Append('}');
        }

        static void WriteList(IEnumerable values, StringBuilder text, int indent)
        {
            text.Append('[');
            bool first = true;
            foreach (object item in values)
            {
                text.Append(first ? "\n" : ",\n").Append(' ', indent + 1);
                Write(item, text, indent + 1);
                first = false;
            }
            if (!first)
                text.Append('\n').Append(' ', indent);
            text.Append(']');
        }

        static void Quote(string value, StringBuilder text)
        {
            text.Append('"');
            foreach (char c in value)
            {
                if (c == '"' || c == '\\')
                    text.Append('\\').Append(c);
                else if (c < 0x20)
                    text.AppendFormat("\\u{0:x4}", (int)c);
                else
                    text.Append(c);
            }
            text.Append('"');
        }
    }
}
