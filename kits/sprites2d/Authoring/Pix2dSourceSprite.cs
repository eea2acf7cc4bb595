using System;
using System.Collections.Generic;
using VeltoEngine;
using Object = VeltoEngine.Object;

/// One sprite's settings in a collection's source, as the authoring tools
/// keep them; the game carries them unread.
[Serializable]
public class Pix2dSourceSprite
{
    public string name = "";
    public Object sourceObject;
    // A working reference of the tools: never copied.
    public Object scratchObject;
    public Object sourceObject2;
    public Pix2dSourceOutline[] outlinesA = new Pix2dSourceOutline[0];
    public List<Pix2dSourceRegion> regions = new List<Pix2dSourceRegion>();
    public Pix2dSourceOutline[] outlinesB;
    public List<Pix2dSpriteMarker> markers = new List<Pix2dSpriteMarker>();
    public bool flagA, flagB;
    public Vector3 scale = Vector3.one;
    public int intA;
    public int anchor = 4;
    public float floatA, floatB;
    public bool flagC, flagD, flagE;
    public int sizeA = 64, sizeB = 64;
    public int intD, intE, intF, intG;
    public bool flagF, flagG;
    public int intH, intI, intJ;
    public bool flagH;
    public int intK, intL, intM, intN, intO, intP;
    public Vector2 vectorA = Vector2.zero, vectorB = Vector2.zero;
    public int intB = 1;
    public bool flagI, flagJ;
    public int intC;

    static Pix2dSourceOutline[] CopyOutlines(Pix2dSourceOutline[] source)
    {
        if (source == null)
            return new Pix2dSourceOutline[0];
        Pix2dSourceOutline[] copy = new Pix2dSourceOutline[source.Length];
        for (int i = 0; i < source.Length; ++i)
        {
            copy[i] = new Pix2dSourceOutline();
            if (source[i] != null)
                copy[i].CopyFrom(source[i]);
        }
        return copy;
    }

    public void CopyFrom(Pix2dSourceSprite o)
    {
        name = o.name;
        sourceObject = o.sourceObject;
        sourceObject2 = o.sourceObject2;
        outlinesA = CopyOutlines(o.outlinesA);
        outlinesB = CopyOutlines(o.outlinesB);
        regions = new List<Pix2dSourceRegion>();
        if (o.regions != null)
            foreach (Pix2dSourceRegion r in o.regions)
            {
                Pix2dSourceRegion c = new Pix2dSourceRegion();
                c.CopyFrom(r);
                regions.Add(c);
            }
        markers = new List<Pix2dSpriteMarker>();
        if (o.markers != null)
            foreach (Pix2dSpriteMarker m in o.markers)
            {
                Pix2dSpriteMarker c = new Pix2dSpriteMarker();
                c.CopyFrom(m);
                markers.Add(c);
            }
        flagA = o.flagA; flagB = o.flagB;
        scale = o.scale;
        intA = o.intA; anchor = o.anchor;
        floatA = o.floatA; floatB = o.floatB;
        flagC = o.flagC; flagD = o.flagD; flagE = o.flagE;
        sizeA = o.sizeA; sizeB = o.sizeB;
        intD = o.intD; intE = o.intE; intF = o.intF; intG = o.intG;
        flagF = o.flagF; flagG = o.flagG;
        intH = o.intH; intI = o.intI; intJ = o.intJ;
        flagH = o.flagH;
        intK = o.intK; intL = o.intL; intM = o.intM; intN = o.intN; intO = o.intO; intP = o.intP;
        vectorA = o.vectorA; vectorB = o.vectorB;
        intB = o.intB;
        flagI = o.flagI; flagJ = o.flagJ;
        intC = o.intC;
    }

    public void Clear() { CopyFrom(new Pix2dSourceSprite()); }

    static bool SameOutlines(Pix2dSourceOutline[] a, Pix2dSourceOutline[] b)
    {
        int n = a == null ? 0 : a.Length, m = b == null ? 0 : b.Length;
        if (n != m)
            return false;
        for (int i = 0; i < n; ++i)
            if (!a[i].Matches(b[i]))
                return false;
        return true;
    }

    public bool Matches(Pix2dSourceSprite o)
    {
        if (!string.Equals(name, o.name, StringComparison.Ordinal) || sourceObject != o.sourceObject ||
            sourceObject2 != o.sourceObject2 || !SameOutlines(outlinesA, o.outlinesA) || !SameOutlines(outlinesB, o.outlinesB))
            return false;
        int rn = regions == null ? 0 : regions.Count, rm = o.regions == null ? 0 : o.regions.Count;
        int mn = markers == null ? 0 : markers.Count, mm = o.markers == null ? 0 : o.markers.Count;
        if (rn != rm || mn != mm)
            return false;
        for (int i = 0; i < rn; ++i)
            if (!regions[i].Matches(o.regions[i]))
                return false;
        for (int i = 0; i < mn; ++i)
            if (!markers[i].Matches(o.markers[i]))
                return false;
        return flagA == o.flagA && flagB == o.flagB && scale == o.scale && intA == o.intA && anchor == o.anchor &&
               floatA == o.floatA && floatB == o.floatB && flagC == o.flagC && flagD == o.flagD && flagE == o.flagE &&
               sizeA == o.sizeA && sizeB == o.sizeB && intD == o.intD && intE == o.intE && intF == o.intF &&
               intG == o.intG && flagF == o.flagF && flagG == o.flagG && intH == o.intH && intI == o.intI &&
               intJ == o.intJ && flagH == o.flagH && intK == o.intK && intL == o.intL && intM == o.intM &&
               intN == o.intN && intO == o.intO && intP == o.intP && vectorA == o.vectorA && vectorB == o.vectorB &&
               intB == o.intB && flagI == o.flagI && flagJ == o.flagJ && intC == o.intC;
    }
}
