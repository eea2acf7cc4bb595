using System;
using Object = VeltoEngine.Object;

/// A named object with an index.
[Serializable]
public class Pix2dSourceNamedObject
{
    public string name = "";
    public Object target;
    public int index = -1;

    public bool Matches(Pix2dSourceNamedObject o)
    {
        return string.Equals(name, o.name, StringComparison.Ordinal) && target == o.target;
    }

    public void CopyFrom(Pix2dSourceNamedObject o)
    {
        name = o.name;
        target = o.target;
        index = o.index;
    }
}
