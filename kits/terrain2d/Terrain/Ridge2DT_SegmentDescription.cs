using System;
using VeltoEngine;

/// How one surface direction draws its edge strip: body tiles and caps of
/// the edge texture (normalised, y down from the texture's top edge, or
/// pixels until the material converts them) and the strip's placement.
[Serializable]
public class Ridge2DT_SegmentDescription
{
    public Rect[] bodyRects = new Rect[] { new Rect(0, 0, 50, 50) };
    public Ridge2DT_TerrainDirection direction = Ridge2DT_TerrainDirection.Top;
    public float depthOffset;
    public float normalOffset;
    public Rect startCapRect;
    public Rect endCapRect;
    public float capShift;

    public const string DirectionKey = "direction";
    public const string DepthOffsetKey = "depthOffset";
    public const string NormalOffsetKey = "normalOffset";
    public const string CapShiftKey = "capShift";
    public const string StartCapKey = "startCap";
    public const string EndCapKey = "endCap";
    public const string BodiesKey = "bodies";

    // Rectangles travel as their corners (x, y, x + width, y + height), both ways.
    static readonly string[] kCorner = { "x0", "y0", "x1", "y1" };

    static Ridge2D_JsonValue RectDocument(Rect r)
    {
        Ridge2D_JsonValue value = new Ridge2D_JsonValue();
        value.Set(kCorner[0], new Ridge2D_JsonValue(r.x));
        value.Set(kCorner[1], new Ridge2D_JsonValue(r.y));
        value.Set(kCorner[2], new Ridge2D_JsonValue(r.x + r.width));
        value.Set(kCorner[3], new Ridge2D_JsonValue(r.y + r.height));
        return value;
    }

    static Rect RectFrom(Ridge2D_JsonValue value)
    {
        if (value == null)
            return new Rect(0, 0, 0, 0);
        float x0 = value.GetFloat(kCorner[0], 0), y0 = value.GetFloat(kCorner[1], 0);
        float x1 = value.GetFloat(kCorner[2], 0), y1 = value.GetFloat(kCorner[3], 0);
        return new Rect(x0, y0, x1 - x0, y1 - y0);
    }

    public Ridge2D_JsonValue ToDocument()
    {
        Ridge2D_JsonValue document = new Ridge2D_JsonValue();
        document.Set(DirectionKey, new Ridge2D_JsonValue((int)direction));
        document.Set(DepthOffsetKey, new Ridge2D_JsonValue(depthOffset));
        document.Set(NormalOffsetKey, new Ridge2D_JsonValue(normalOffset));
        document.Set(CapShiftKey, new Ridge2D_JsonValue(capShift));
        document.Set(StartCapKey, RectDocument(startCapRect));
        document.Set(EndCapKey, RectDocument(endCapRect));
        Ridge2D_JsonValue bodies = new Ridge2D_JsonValue(new object[bodyRects.Length]);
        for (int i = 0; i < bodyRects.Length; i++)
            bodies.SetAt(i, RectDocument(bodyRects[i]));
        document.Set(BodiesKey, bodies);
        return document;
    }

    /// A document without its body array is refused with an error of the data.
    public void FromDocument(Ridge2D_JsonValue value)
    {
        direction = (Ridge2DT_TerrainDirection)(int)value.GetFloat(DirectionKey, 0);
        depthOffset = value.GetFloat(DepthOffsetKey, 0);
        normalOffset = value.GetFloat(NormalOffsetKey, 0);
        capShift = value.GetFloat(CapShiftKey, 0);
        startCapRect = RectFrom(value.Get(StartCapKey));
        endCapRect = RectFrom(value.Get(EndCapKey));
        Ridge2D_JsonValue bodies = value.Get(BodiesKey);
        if (bodies == null)
            throw new FormatException("A segment description document has no \"" + BodiesKey + "\" array");
        bodyRects = new Rect[bodies.Count];
        for (int i = 0; i < bodyRects.Length; i++)
            bodyRects[i] = RectFrom(bodies.GetAt(i));
    }
}
