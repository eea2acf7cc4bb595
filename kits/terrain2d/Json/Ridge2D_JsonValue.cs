using System;
using System.Globalization;
using System.Text;

/// One value of a terrain document: text, number (single precision),
/// object, array or boolean. Writes compact JSON and reads the same subset
/// back; string contents are neither escaped nor unescaped.
public class Ridge2D_JsonValue
{
    /// Deeper nesting is refused: the reader recurses once per level.
    public const int MaxDepth = 256;

    public object value;
    public Ridge2D_JsonType type;

    /// JSON null.
    public Ridge2D_JsonValue()
    {
        type = Ridge2D_JsonType.Object;
    }

    public Ridge2D_JsonValue(object o)
    {
        if (o == null)
        {
            type = Ridge2D_JsonType.Object;
            return;
        }
        if (o is string)
        {
            type = Ridge2D_JsonType.String;
            value = o;
        }
        else if (o is Array && !o.GetType().GetElementType().IsValueType)
        {
            type = Ridge2D_JsonType.Array;
            value = o;
        }
        else if (o is bool)
        {
            type = Ridge2D_JsonType.Boolean;
            value = o;
        }
        else if (o is float || o is double || o is int || o is long)
        {
            type = Ridge2D_JsonType.Number;
            value = Convert.ToSingle(o);
        }
        else if (o is Ridge2D_JsonMember)
        {
            type = Ridge2D_JsonType.Object;
            value = new Ridge2D_JsonMember[] { (Ridge2D_JsonMember)o };
        }
        else
            throw new ArgumentException("A terrain document cannot hold a value of type " + o.GetType().Name +
                                        "; it holds text, numbers, booleans, arrays of values and members");
    }

    public static implicit operator Ridge2D_JsonValue(float f) { return new Ridge2D_JsonValue(f); }
    public static implicit operator Ridge2D_JsonValue(double d) { return new Ridge2D_JsonValue((float)d); }
    public static implicit operator Ridge2D_JsonValue(bool b) { return new Ridge2D_JsonValue(b); }
    public static implicit operator Ridge2D_JsonValue(string s) { return new Ridge2D_JsonValue(s); }
    public static implicit operator Ridge2D_JsonValue(object[] a) { return new Ridge2D_JsonValue(a); }

    public int Count
    {
        get
        {
            if (type == Ridge2D_JsonType.Array && value != null)
                return ((object[])value).Length;
            if (type == Ridge2D_JsonType.Object && value != null)
                return ((Ridge2D_JsonMember[])value).Length;
            return 0;
        }
    }

    /// Replaces kind and payload by what the text says; returns this value.
    public Ridge2D_JsonValue Parse(string text)
    {
        return Parse(text, 0);
    }

    internal Ridge2D_JsonValue Parse(string text, int depth)
    {
        if (depth > MaxDepth)
            throw new FormatException("A terrain document nests deeper than " + MaxDepth + " levels");
        string t = text.Trim();
        if (t.Length == 0)
            throw new FormatException("A terrain document value is empty: " + text);
        char first = t[0];
        if ((first == '{' || first == '[') && t[t.Length - 1] != (first == '{' ? '}' : ']'))
            throw new FormatException("A terrain document " + (first == '{' ? "object" : "array") +
                                      " does not end where it opens: " + text);
        if (first == '{')
        {
            string[] pieces = Ridge2D_Json.Split(Inner(t), ',', true);
            Ridge2D_JsonMember[] members = new Ridge2D_JsonMember[pieces.Length];
            for (int i = 0; i < pieces.Length; i++)
            {
                members[i] = new Ridge2D_JsonMember(null, null);
                members[i].Parse(pieces[i], depth + 1);
            }
            type = Ridge2D_JsonType.Object;
            value = members;
        }
        else if (first == '[')
        {
            string[] pieces = Ridge2D_Json.Split(Inner(t), ',', true);
            Ridge2D_JsonValue[] elements = new Ridge2D_JsonValue[pieces.Length];
            for (int i = 0; i < pieces.Length; i++)
                elements[i] = new Ridge2D_JsonValue().Parse(pieces[i], depth + 1);
            type = Ridge2D_JsonType.Array;
            value = elements;
        }
        else if (first == '"')
        {
            type = Ridge2D_JsonType.String;
            value = NestedText(Inner(t), depth);
        }
        else
        {
            float number;
            string lower = t.ToLowerInvariant();
            if (float.TryParse(t, NumberStyles.Any, CultureInfo.InvariantCulture, out number))
            {
                type = Ridge2D_JsonType.Number;
                value = number;
            }
            else if (lower == "true" || lower == "false")
            {
                type = Ridge2D_JsonType.Boolean;
                value = lower == "true";
            }
            else if (lower == "null")
            {
                type = Ridge2D_JsonType.Object;
                value = null;
            }
            else
            {
                type = Ridge2D_JsonType.String;
                value = NestedText(t, depth);
            }
        }
        return this;
    }

    // Strings are written unescaped, so inside an object or an array a
    // double quote would end the written string early: refused on reading,
    // so that every value read writes a text that reads back the same.
    static string NestedText(string text, int depth)
    {
        if (depth > 0 && text.IndexOf('"') >= 0)
            throw new FormatException("A terrain document text inside an object or array holds a double quote: " + text);
        return text;
    }

    // The text without its first and last character (a single character
    // leaves nothing).
    static string Inner(string t)
    {
        return t.Length < 2 ? "" : t.Substring(1, t.Length - 2);
    }

    public override string ToString()
    {
        StringBuilder text = new StringBuilder();
        Write(text);
        return text.ToString();
    }

    void Write(StringBuilder text)
    {
        switch (type)
        {
            case Ridge2D_JsonType.String:
                text.Append('"').Append((string)value).Append('"');
                break;
            case Ridge2D_JsonType.Number:
                text.Append(FormatNumber((float)value));
                break;
            case Ridge2D_JsonType.Boolean:
                text.Append((bool)value ? "true" : "false");
                break;
            case Ridge2D_JsonType.Array:
                if (value == null)
                {
                    text.Append("null");
                    break;
                }
                text.Append('[');
                object[] elements = (object[])value;
                for (int i = 0; i < elements.Length; i++)
                {
                    if (i > 0)
                        text.Append(',');
                    Ridge2D_JsonValue element = elements[i] as Ridge2D_JsonValue ?? new Ridge2D_JsonValue(elements[i]);
                    element.Write(text);
                }
                text.Append(']');
                break;
            default:
                if (value == null)
                {
                    text.Append("null");
                    break;
                }
                text.Append('{');
                Ridge2D_JsonMember[] members = (Ridge2D_JsonMember[])value;
                for (int i = 0; i < members.Length; i++)
                {
                    if (i > 0)
                        text.Append(',');
                    text.Append(members[i].ToString());
                }
                text.Append('}');
                break;
        }
    }

    /// The invariant general form; values it would not give back exactly get
    /// the digits that do.
    public static string FormatNumber(float f)
    {
        return f.ToString("R", CultureInfo.InvariantCulture);
    }

    public Ridge2D_JsonMember FindMember(string name)
    {
        if (type != Ridge2D_JsonType.Object || value == null)
            return null;
        foreach (Ridge2D_JsonMember member in (Ridge2D_JsonMember[])value)
            if (string.Equals(member.name, name, StringComparison.Ordinal))
                return member;
        return null;
    }

    public Ridge2D_JsonValue Get(string path)
    {
        Ridge2D_JsonValue current = this;
        foreach (string name in path.Split('.'))
        {
            Ridge2D_JsonMember member = current == null ? null : current.FindMember(name);
            if (member == null)
                return null;
            current = member.value;
        }
        return current;
    }

    public Ridge2D_JsonValue Set(string path, Ridge2D_JsonValue v)
    {
        Ridge2D_JsonValue current = this;
        Ridge2D_JsonMember member = null;
        foreach (string name in path.Split('.'))
        {
            member = current.FindMember(name);
            if (member == null)
            {
                Ridge2D_JsonMember[] old = current.type == Ridge2D_JsonType.Object ? (Ridge2D_JsonMember[])current.value : null;
                int length = old == null ? 0 : old.Length;
                Ridge2D_JsonMember[] grown = new Ridge2D_JsonMember[length + 1];
                if (old != null)
                    Array.Copy(old, grown, length);
                member = new Ridge2D_JsonMember(name, new Ridge2D_JsonValue());
                grown[length] = member;
                current.type = Ridge2D_JsonType.Object;
                current.value = grown;
            }
            if (member.value == null)
                member.value = new Ridge2D_JsonValue();
            current = member.value;
        }
        member.value = v;
        return v;
    }

    public Ridge2D_JsonValue Add(string path)
    {
        return Set(path, new Ridge2D_JsonValue());
    }

    public Ridge2D_JsonValue GetAt(int index)
    {
        if (type != Ridge2D_JsonType.Array || value == null)
            return null;
        object[] elements = (object[])value;
        if (index < 0 || index >= elements.Length)
            return null;
        return (Ridge2D_JsonValue)elements[index];
    }

    public void SetAt(int index, Ridge2D_JsonValue v)
    {
        if (index < 0)
            throw new ArgumentOutOfRangeException("index");
        if (type == Ridge2D_JsonType.Array && value != null)
        {
            object[] elements = (object[])value;
            if (index >= elements.Length)
            {
                // An array handed in may be typed narrower; the copy holds any value.
                object[] grown = new object[index + 1];
                Array.Copy(elements, grown, elements.Length);
                elements = grown;
                value = grown;
            }
            else if (!elements.GetType().GetElementType().IsAssignableFrom(typeof(Ridge2D_JsonValue)))
            {
                object[] copy = new object[elements.Length];
                Array.Copy(elements, copy, elements.Length);
                elements = copy;
                value = copy;
            }
            elements[index] = v;
            return;
        }
        object[] fresh = new object[index + 1];
        fresh[index] = v;
        type = Ridge2D_JsonType.Array;
        value = fresh;
    }

    public Ridge2D_JsonValue this[string path]
    {
        get { return Get(path); }
        set { Set(path, value); }
    }

    public Ridge2D_JsonValue this[int index]
    {
        get { return GetAt(index); }
        set { SetAt(index, value); }
    }

    public bool GetBool(int index, bool fallback) { return BoolOf(GetAt(index), fallback); }
    public bool GetBool(string path, bool fallback) { return BoolOf(Get(path), fallback); }
    public float GetFloat(int index, float fallback) { return FloatOf(GetAt(index), fallback); }
    public float GetFloat(string path, float fallback) { return FloatOf(Get(path), fallback); }
    public string GetString(int index, string fallback) { return StringOf(GetAt(index), fallback); }
    public string GetString(string path, string fallback) { return StringOf(Get(path), fallback); }
    public object[] GetArray(int index, object[] fallback) { return ArrayOf(GetAt(index), fallback); }
    public object[] GetArray(string path, object[] fallback) { return ArrayOf(Get(path), fallback); }

    static bool BoolOf(Ridge2D_JsonValue v, bool fallback)
    {
        return v != null && v.type == Ridge2D_JsonType.Boolean ? (bool)v.value : fallback;
    }

    static float FloatOf(Ridge2D_JsonValue v, float fallback)
    {
        return v != null && v.type == Ridge2D_JsonType.Number ? (float)v.value : fallback;
    }

    static string StringOf(Ridge2D_JsonValue v, string fallback)
    {
        return v != null && v.type == Ridge2D_JsonType.String ? (string)v.value : fallback;
    }

    static object[] ArrayOf(Ridge2D_JsonValue v, object[] fallback)
    {
        return v != null && v.type == Ridge2D_JsonType.Array ? (object[])v.value : fallback;
    }
}
