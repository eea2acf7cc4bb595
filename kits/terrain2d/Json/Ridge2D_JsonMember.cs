using System;

/// One name:value pair of an object value.
public class Ridge2D_JsonMember
{
    public string name;
    public Ridge2D_JsonValue value;

    public Ridge2D_JsonMember(string text)
    {
        Parse(text);
    }

    public Ridge2D_JsonMember(string name, Ridge2D_JsonValue value)
    {
        this.name = name;
        this.value = value;
    }

    /// Reads name:value; quoted and bare names are both accepted.
    public void Parse(string text)
    {
        Parse(text, 0);
    }

    internal void Parse(string text, int depth)
    {
        string trimmed = text.Trim();
        string[] pieces = Ridge2D_Json.Split(trimmed, ':', true);
        if (pieces.Length != 2)
            throw new FormatException("A member needs one name and one value: " + trimmed);
        name = pieces[0].Trim().Replace("\"", "");
        value = new Ridge2D_JsonValue();
        value.Parse(pieces[1], depth);
    }

    public override string ToString()
    {
        return "\"" + name + "\":" + (value == null ? "null" : value.ToString());
    }
}
