using System;
using System.Collections.Generic;
using System.Reflection;
using System.Text;

/// Parsing, splitting and reflection for the terrain documents.
public static class Ridge2D_Json
{
    public static Ridge2D_JsonValue Parse(string text)
    {
        Ridge2D_JsonValue value = new Ridge2D_JsonValue();
        value.Parse(text);
        return value;
    }

    /// An object value of o's public instance fields, by name; a null field
    /// writes as JSON null.
    public static Ridge2D_JsonValue FromObject(object o)
    {
        Ridge2D_JsonValue result = new Ridge2D_JsonValue();
        foreach (FieldInfo field in o.GetType().GetFields(BindingFlags.Public | BindingFlags.Instance))
        {
            object v = field.GetValue(o);
            Ridge2D_JsonValue item;
            if (v is float || v is int || v is double || v is long)
                item = new Ridge2D_JsonValue(Convert.ToSingle(v));
            else if (v is string || v is bool)
                item = new Ridge2D_JsonValue(v);
            else if (v == null)
                item = new Ridge2D_JsonValue();
            else
                item = new Ridge2D_JsonValue(v.ToString());
            result.Set(field.Name, item);
        }
        return result;
    }

    /// Splits at separator outside quotes and, when respectBrackets, outside
    /// brackets. Quotes and brackets count before the quote test, so brackets
    /// inside strings move the depth too.
    public static string[] Split(string text, char separator, bool respectBrackets)
    {
        List<string> pieces = new List<string>();
        StringBuilder piece = new StringBuilder();
        bool quoted = false;
        int depth = 0;
        foreach (char c in text)
        {
            if (c == '"')
                quoted = !quoted;
            else if (c == '{' || c == '[')
                depth++;
            else if (c == '}' || c == ']')
                depth--;
            if (quoted || (respectBrackets && depth > 0))
                piece.Append(c);
            else if (c == separator)
            {
                pieces.Add(piece.ToString());
                piece.Length = 0;
            }
            else
                piece.Append(c);
        }
        if (piece.Length > 0)
            pieces.Add(piece.ToString());
        return pieces.ToArray();
    }
}
