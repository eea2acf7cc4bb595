using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Text;

/// Writes values for the Python checkers: decoded trees with their kinds
/// tagged, floats as their bits, every text escaped to ASCII.
static class TaggedJson
{
    public static string Quote(string text)
    {
        if (text == null)
            return "null";
        StringBuilder result = new StringBuilder("\"");
        foreach (char c in text)
        {
            if (c == '"' || c == '\\')
                result.Append('\\').Append(c);
            else if (c < ' ' || c > '~')
                result.Append("\\u").Append(((int)c).ToString("x4", CultureInfo.InvariantCulture));
            else
                result.Append(c);
        }
        return result.Append('"').ToString();
    }

    public static string Tree(object value)
    {
        if (value == null)
            return "[\"n\"]";
        if (value is string)
            return "[\"s\"," + Quote((string)value) + "]";
        if (value is long)
            return "[\"i\",\"" + ((long)value).ToString(CultureInfo.InvariantCulture) + "\"]";
        if (value is double)
            return "[\"f\",\"" + BitConverter.DoubleToInt64Bits((double)value).ToString("x16", CultureInfo.InvariantCulture) + "\"]";
        if (value is bool)
            return (bool)value ? "[\"b\",true]" : "[\"b\",false]";
        IDictionary<string, object> map = value as IDictionary<string, object>;
        if (map != null)
        {
            List<string> members = new List<string>();
            foreach (KeyValuePair<string, object> member in map)
                members.Add("[" + Quote(member.Key) + "," + Tree(member.Value) + "]");
            return "[\"o\",[" + string.Join(",", members.ToArray()) + "]]";
        }
        IList list = value as IList;
        if (list != null)
        {
            List<string> items = new List<string>();
            foreach (object item in list)
                items.Add(Tree(item));
            return "[\"a\",[" + string.Join(",", items.ToArray()) + "]]";
        }
        return "[\"?\"," + Quote(value.GetType().FullName) + "]";
    }
}
