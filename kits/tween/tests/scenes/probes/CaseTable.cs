using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text;

/// The case tables the probes read: JSON, parsed into dictionaries, lists,
/// doubles, strings, booleans and nulls. Small on purpose: the tables are
/// ours, and a malformed one stops the probe with the place of the fault.
public class CaseTable
{
    readonly string m_Text;
    int m_At;

    CaseTable(string text)
    {
        m_Text = text;
    }

    public static object Parse(string text)
    {
        CaseTable parser = new CaseTable(text);
        object value = parser.Value();
        parser.Space();
        if (parser.m_At != text.Length)
            throw parser.Fault("text after the table");
        return value;
    }

    Exception Fault(string what)
    {
        return new FormatException("case table, character " + m_At + ": " + what);
    }

    void Space()
    {
        while (m_At < m_Text.Length && char.IsWhiteSpace(m_Text[m_At]))
            ++m_At;
    }

    bool Take(char c)
    {
        Space();
        if (m_At < m_Text.Length && m_Text[m_At] == c)
        {
            ++m_At;
            return true;
        }
        return false;
    }

    void Expect(char c)
    {
        if (!Take(c))
            throw Fault("'" + c + "' expected");
    }

    object Value()
    {
        Space();
        if (m_At >= m_Text.Length)
            throw Fault("a value expected");
        char c = m_Text[m_At];
        if (c == '{')
            return Map();
        if (c == '[')
            return List();
        if (c == '"')
            return Text();
        if (Word("true"))
            return true;
        if (Word("false"))
            return false;
        if (Word("null"))
            return null;
        return Number();
    }

    bool Word(string word)
    {
        if (string.CompareOrdinal(m_Text, m_At, word, 0, word.Length) != 0)
            return false;
        m_At += word.Length;
        return true;
    }

    Dictionary<string, object> Map()
    {
        Expect('{');
        Dictionary<string, object> map = new Dictionary<string, object>();
        if (Take('}'))
            return map;
        do
        {
            Space();
            string key = Text();
            Expect(':');
            map[key] = Value();
        } while (Take(','));
        Expect('}');
        return map;
    }

    List<object> List()
    {
        Expect('[');
        List<object> list = new List<object>();
        if (Take(']'))
            return list;
        do
            list.Add(Value());
        while (Take(','));
        Expect(']');
        return list;
    }

    string Text()
    {
        if (m_At >= m_Text.Length || m_Text[m_At] != '"')
            throw Fault("a text expected");
        ++m_At;
        StringBuilder text = new StringBuilder();
        while (m_At < m_Text.Length && m_Text[m_At] != '"')
        {
            char c = m_Text[m_At++];
            if (c == '\\' && m_At < m_Text.Length)
            {
                char escaped = m_Text[m_At++];
                if (escaped == 'n')
                    c = '\n';
                else if (escaped == 't')
                    c = '\t';
                else if (escaped == 'u' && m_At + 4 <= m_Text.Length)
                {
                    c = (char)int.Parse(m_Text.Substring(m_At, 4), NumberStyles.HexNumber);
                    m_At += 4;
                }
                else
                    c = escaped;
            }
            text.Append(c);
        }
        if (m_At >= m_Text.Length)
            throw Fault("unterminated text");
        ++m_At;
        return text.ToString();
    }

    double Number()
    {
        int start = m_At;
        while (m_At < m_Text.Length && "+-0123456789.eE".IndexOf(m_Text[m_At]) >= 0)
            ++m_At;
        double value;
        if (start == m_At || !double.TryParse(m_Text.Substring(start, m_At - start), NumberStyles.Float,
                                              CultureInfo.InvariantCulture, out value))
            throw Fault("a value expected");
        return value;
    }
}

/// One row of a case table, with typed reads and defaults.
public class CaseRow
{
    public readonly Dictionary<string, object> fields;

    public CaseRow(object row)
    {
        fields = (Dictionary<string, object>)row;
    }

    public bool Has(string key)
    {
        return fields.ContainsKey(key) && fields[key] != null;
    }

    public object Get(string key)
    {
        object value;
        return fields.TryGetValue(key, out value) ? value : null;
    }

    public string Text(string key, string fallback)
    {
        return Has(key) ? (string)fields[key] : fallback;
    }

    public float Float(string key, float fallback)
    {
        return Has(key) ? (float)(double)fields[key] : fallback;
    }

    public int Int(string key, int fallback)
    {
        return Has(key) ? (int)(double)fields[key] : fallback;
    }

    public bool Bool(string key)
    {
        return Has(key) && (bool)fields[key];
    }

    public List<object> List(string key)
    {
        return Has(key) ? (List<object>)fields[key] : new List<object>();
    }

    public static List<CaseRow> Rows(object table, string key)
    {
        List<CaseRow> rows = new List<CaseRow>();
        foreach (object row in (List<object>)((Dictionary<string, object>)table)[key])
            rows.Add(new CaseRow(row));
        return rows;
    }
}
