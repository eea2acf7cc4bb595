using System;
using Object = VeltoEngine.Object;

/// A named link to another asset.
[Serializable]
public class Pix2dSourceLink
{
    public string name = "";
    public Object target;

    public bool IsUsable { get { return !string.IsNullOrEmpty(name) && target != null; } }

    public void CopyFrom(Pix2dSourceLink o)
    {
        name = o.name;
        target = o.target;
    }
}
