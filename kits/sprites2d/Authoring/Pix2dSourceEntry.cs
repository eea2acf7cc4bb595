using System;
using VeltoEngine;
using Object = VeltoEngine.Object;

/// A source object of a collection with its per-object settings.
[Serializable]
public class Pix2dSourceEntry
{
    public const string UnnamedText = "Missing source";

    public Object source;
    public int intA, intB, intC;
    public int anchor = 4;
    public int intD;
    public Vector3 scale = Vector3.one;
    public bool flagA;
    public int fieldA, fieldB, fieldC, fieldD, fieldE, fieldF, fieldG, fieldH, fieldI;

    public string Name { get { return source != null ? source.name : UnnamedText; } }

    public void CopyFrom(Pix2dSourceEntry o)
    {
        source = o.source;
        intA = o.intA; intB = o.intB; intC = o.intC; anchor = o.anchor; intD = o.intD;
        scale = o.scale;
        flagA = o.flagA;
        fieldA = o.fieldA; fieldB = o.fieldB; fieldC = o.fieldC; fieldD = o.fieldD; fieldE = o.fieldE;
        fieldF = o.fieldF; fieldG = o.fieldG; fieldH = o.fieldH; fieldI = o.fieldI;
    }

    public bool Matches(Pix2dSourceEntry o)
    {
        return source == o.source && intA == o.intA && intB == o.intB && intC == o.intC && anchor == o.anchor &&
               intD == o.intD && scale == o.scale && flagA == o.flagA && fieldA == o.fieldA && fieldB == o.fieldB &&
               fieldC == o.fieldC && fieldD == o.fieldD && fieldE == o.fieldE && fieldF == o.fieldF &&
               fieldG == o.fieldG && fieldH == o.fieldH && fieldI == o.fieldI;
    }
}
