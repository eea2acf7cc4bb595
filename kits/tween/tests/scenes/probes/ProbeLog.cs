using System.Globalization;
using System.Text;
using VeltoEngine;

/// The probes' output: one JSON object a line, after the word "probe", on
/// the engine's log. Floats go in their round-trip form.
public class ProbeLog
{
    readonly StringBuilder m_Line = new StringBuilder("probe {");
    bool m_First = true;

    public static string R(float value)
    {
        return value.ToString("R", CultureInfo.InvariantCulture);
    }

    public static string Quoted(string text)
    {
        if (text == null)
            return "null";
        StringBuilder quoted = new StringBuilder("\"");
        foreach (char c in text)
        {
            if (c == '"' || c == '\\')
                quoted.Append('\\').Append(c);
            else if (c < ' ')
                quoted.Append("\\u").Append(((int)c).ToString("x4"));
            else
                quoted.Append(c);
        }
        return quoted.Append('"').ToString();
    }

    ProbeLog Key(string key)
    {
        if (!m_First)
            m_Line.Append(", ");
        m_First = false;
        m_Line.Append('"').Append(key).Append("\": ");
        return this;
    }

    /// A value already in JSON form.
    public ProbeLog Raw(string key, string json)
    {
        Key(key).m_Line.Append(json);
        return this;
    }

    public ProbeLog Add(string key, int value)
    {
        return Raw(key, value.ToString(CultureInfo.InvariantCulture));
    }

    public ProbeLog Add(string key, float value)
    {
        return Raw(key, R(value));
    }

    public ProbeLog Add(string key, bool value)
    {
        return Raw(key, value ? "true" : "false");
    }

    public ProbeLog Add(string key, string value)
    {
        return Raw(key, Quoted(value));
    }

    public void Write()
    {
        Debug.Log(m_Line.Append('}').ToString());
    }

    /// Floats as a JSON list.
    public static string List(params float[] values)
    {
        StringBuilder list = new StringBuilder("[");
        for (int i = 0; i < values.Length; ++i)
        {
            if (i > 0)
                list.Append(", ");
            list.Append(R(values[i]));
        }
        return list.Append(']').ToString();
    }
}
