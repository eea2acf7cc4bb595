using System;
using VeltoEngine;
using Object = VeltoEngine.Object;

/// A set of four assets the authoring tools build together.
[Serializable]
public class Pix2dSourceAssetSet
{
    public const string IncompleteText = "Incomplete set";
    public const string WithoutThirdText = " (no third asset)";

    public Object first, second, third, fourth;
    public int count;
    public bool active, flagB, flagC;
    public int intA, intB;
    public bool flagD;
    public bool enabled = true;

    public string Name
    {
        get
        {
            if (first == null || second == null)
                return IncompleteText;
            if (third == null)
                return first.name + WithoutThirdText;
            return first.name;
        }
    }

    public bool IsUsable { get { return active && first != null && second != null && third != null && fourth != null; } }

    public void CopyFrom(Pix2dSourceAssetSet o)
    {
        first = o.first; second = o.second; third = o.third; fourth = o.fourth;
        count = o.count;
        active = o.active; flagB = o.flagB; flagC = o.flagC;
        intA = o.intA; intB = o.intB;
        flagD = o.flagD;
        enabled = o.enabled;
    }
}
