using System;
using System.Collections.Generic;
using RestKit;

// Types the mapping checks fill and write.

public class MappedPoint
{
    public int a { get; set; }
    public string b;
    public DateTime when;
    public int[] values;
    public IList<int> list;
    public Dictionary<string, long> counts;
    public MappedPoint inner;
    public long? maybe;
    public MappedColour colour;
    string m_Hidden = "secret";
    public string hiddenLength { get { return m_Hidden.Length.ToString(); } }
}

public enum MappedColour
{
    Red = 1,
    Blue = 7,
}

public class AutoProperty
{
    public string P { get; set; }
}

public class PrivateState
{
    string token = "canary-token";
    public string visible = "shown";

    public string Token()
    {
        return token;
    }
}

public class Cycle
{
    public Cycle next;
}

public class PlainRecord
{
    public string name;
    public int count { get; set; }
    public List<string> ignoredList;
}

public class NoDefaultConstructor
{
    public int x;

    public NoDefaultConstructor(int x)
    {
        this.x = x;
    }
}

public class DataRecord : ReflectiveDataObject
{
    public long n;
    public int small;
    public string text;
    public List<string> items;
    public MappedColour outside;
}

public class Subscriber
{
    public readonly List<string> calls = new List<string>();
    public bool dead;

    public void Hear(int value)
    {
        calls.Add("hear " + value);
    }

    public override bool Equals(object other)
    {
        // Stands for a destroyed engine object, which equals null.
        return other == null ? dead : ReferenceEquals(this, other);
    }

    public override int GetHashCode()
    {
        return 0;
    }
}

public class FieldMapped
{
    [MappedField("a")] public int a;
    [MappedField("b")] string m_B;
    [MappedField("inner", typeof(FieldLeaf))] public FieldLeaf inner;
    [MappedField("items", typeof(FieldLeaf), true)] public List<FieldLeaf> items;
    [MappedField("flat")] public string flat;
    public FieldMapped next;

    public string b
    {
        get { return m_B; }
    }
}

public class FieldLeaf
{
    [MappedField("a")] public long a;
}
