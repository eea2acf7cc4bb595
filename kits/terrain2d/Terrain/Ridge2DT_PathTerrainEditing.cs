using System;
using System.Collections.Generic;
using System.Globalization;
using VeltoEngine;

/// Point editing that keeps the per-point lists in step with the path, and
/// the settings document. None of these rebuilds anything.
public partial class Ridge2DT_PathTerrain
{
    public const string PathKey = "path";
    const string kDefaultFillMode = "ClosedFill";
    const string kDefaultDirection = "None";

    /// One override and one scale per path point. A surplus is removed from
    /// one before the last entry, so each list keeps its last entry.
    public void MatchOverrides()
    {
        if (directionOverrides == null)
            directionOverrides = new List<Ridge2DT_TerrainDirection>();
        if (vertexScales == null)
            vertexScales = new List<float>();
        int count = Path == null ? 0 : Path.Count;
        while (directionOverrides.Count < count)
            directionOverrides.Add(Ridge2DT_TerrainDirection.None);
        while (vertexScales.Count < count)
            vertexScales.Add(1);
        if (directionOverrides.Count > count && count >= 1)
        {
            int d = directionOverrides.Count - count;
            directionOverrides.RemoveRange(directionOverrides.Count - d - 1, d);
            if (vertexScales.Count - d - 1 >= 0)
                vertexScales.RemoveRange(vertexScales.Count - d - 1, d);
        }
    }

    /// Appends (index -1, answering the new count) or inserts at index (answering index).
    public int AddPoint(Vector2 point, int index = -1)
    {
        MatchOverrides();
        if (index == -1)
        {
            Path.Add(point);
            directionOverrides.Add(Ridge2DT_TerrainDirection.None);
            vertexScales.Add(1);
            return Path.Count;
        }
        Path.pathVerts.Insert(index, point);
        directionOverrides.Insert(index, Ridge2DT_TerrainDirection.None);
        vertexScales.Insert(index, 1);
        return index;
    }

    /// Inserts after the nearest segment; in front when the first point is nearest.
    public int AddAutoPoint(Vector2 point)
    {
        int s = Path.GetClosestSegment(point);
        if (s + 1 == Path.Count)
            return AddPoint(point, -1);
        return AddPoint(point, s + 1);
    }

    public void RemovePoint(int index)
    {
        if (index < 0 || index >= Path.Count)
            throw new ArgumentOutOfRangeException("index", "no point " + index + " on a path of " + Path.Count);
        MatchOverrides();
        Path.pathVerts.RemoveAt(index);
        directionOverrides.RemoveAt(index);
        vertexScales.RemoveAt(index);
    }

    public void ClearPoints()
    {
        Path.pathVerts.Clear();
        if (directionOverrides != null)
            directionOverrides.Clear();
        if (vertexScales != null)
            vertexScales.Clear();
    }

    static Ridge2D_JsonValue Number(float f) { return new Ridge2D_JsonValue(f); }
    static Ridge2D_JsonValue Flag(bool b) { return new Ridge2D_JsonValue(b); }

    /// "rrggbbaa", lower-case hexadecimal, each channel times 255 truncated.
    static string ColorText(Color c)
    {
        return string.Format(CultureInfo.InvariantCulture, "{0:x2}{1:x2}{2:x2}{3:x2}",
                             (int)(c.r * 255), (int)(c.g * 255), (int)(c.b * 255), (int)(c.a * 255));
    }

    /// Eight hexadecimal digits; any other text reads as opaque red.
    static Color ColorFrom(string text)
    {
        if (text == null || text.Length != 8)
            return new Color(1, 0, 0, 1);
        float[] channel = new float[4];
        for (int i = 0; i < 4; i++)
        {
            int v;
            if (!int.TryParse(text.Substring(2 * i, 2), NumberStyles.AllowHexSpecifier, CultureInfo.InvariantCulture, out v))
                return new Color(1, 0, 0, 1);
            channel[i] = v / 255f;
        }
        return new Color(channel[0], channel[1], channel[2], channel[3]);
    }

    // The member named exactly so; numbers and unknown names are refused.
    static T Named<T>(string name)
    {
        if (name == null || !Enum.IsDefined(typeof(T), name))
            throw new FormatException("A terrain settings document names no " + typeof(T).Name + " \"" + name + "\"");
        return (T)Enum.Parse(typeof(T), name);
    }

    public Ridge2D_JsonValue ToDocument()
    {
        Ridge2D_JsonValue d = new Ridge2D_JsonValue();
        d.Set("fillMode", new Ridge2D_JsonValue(fillMode.ToString()));
        d.Set("fillBaseY", Number(fillBaseY));
        d.Set("fillZ", Number(fillZ));
        d.Set("splitCorners", Flag(splitCorners));
        d.Set("smoothPath", Flag(smoothPath));
        d.Set("fillSpacing", Number(fillSpacing));
        d.Set("edgeSubdivisions", Number(edgeSubdivisions));
        d.Set("centerRow", Flag(centerRow));
        d.Set("pixelsPerUnit", Number(pixelsPerUnit));
        d.Set("tileRounding", Number(tileRounding));
        d.Set("vertexColor", new Ridge2D_JsonValue(ColorText(vertexColor)));
        d.Set("createTangents", Flag(createTangents));
        d.Set("randomByWorldPosition", Flag(randomByWorldPosition));
        d.Set("edgeSlant", Number(edgeSlant));
        d.Set("createCollider", Flag(createCollider));
        d.Set("use3DCollider", Flag(use3DCollider));
        d.Set("isTrigger", Flag(isTrigger));
        d.Set("smoothSphereCollisions", Flag(smoothSphereCollisions));
        d.Set("fitColliderCorners", Flag(fitColliderCorners));
        d.Set("cornerFitLimit", Number(cornerFitLimit));
        d.Set("colliderDepth", Number(colliderDepth));
        d.Set("fillUVOffset.x", Number(fillUVOffset.x));
        d.Set("fillUVOffset.y", Number(fillUVOffset.y));
        for (int i = 0; i < 4; i++)
            d.Set("colliderOffsets." + i, Number(colliderOffsets != null && i < colliderOffsets.Length ? colliderOffsets[i] : 0));
        d.Set("collidersBottom", Flag(collidersBottom));
        d.Set("collidersTop", Flag(collidersTop));
        d.Set("collidersLeft", Flag(collidersLeft));
        d.Set("collidersRight", Flag(collidersRight));
        int overrides = directionOverrides == null ? 0 : directionOverrides.Count;
        Ridge2D_JsonValue list = new Ridge2D_JsonValue(new object[overrides]);
        for (int i = 0; i < overrides; i++)
            list.SetAt(i, new Ridge2D_JsonValue(directionOverrides[i].ToString()));
        d.Set("directionOverrides", list);
        d.Set(PathKey, Path.ToDocument());
        return d;
    }

    /// Reads the settings; the loaded overrides replace the old ones, with a
    /// scale of 1 each.
    public void FromDocument(Ridge2D_JsonValue value)
    {
        fillMode = Named<Ridge2DT_FillMode>(value.GetString("fillMode", kDefaultFillMode));
        fillBaseY = value.GetFloat("fillBaseY", 0);
        fillZ = value.GetFloat("fillZ", 0.2f);
        splitCorners = value.GetBool("splitCorners", true);
        smoothPath = value.GetBool("smoothPath", false);
        fillSpacing = value.GetFloat("fillSpacing", 1);
        edgeSubdivisions = (int)value.GetFloat("edgeSubdivisions", 4);
        centerRow = value.GetBool("centerRow", true);
        pixelsPerUnit = value.GetFloat("pixelsPerUnit", 32);
        tileRounding = value.GetFloat("tileRounding", 0.5f);
        vertexColor = ColorFrom(value.GetString("vertexColor", ""));
        createTangents = value.GetBool("createTangents", false);
        randomByWorldPosition = value.GetBool("randomByWorldPosition", false);
        edgeSlant = value.GetFloat("edgeSlant", 0);
        createCollider = value.GetBool("createCollider", true);
        use3DCollider = value.GetBool("use3DCollider", false);
        isTrigger = value.GetBool("isTrigger", false);
        smoothSphereCollisions = value.GetBool("smoothSphereCollisions", false);
        fitColliderCorners = value.GetBool("fitColliderCorners", false);
        cornerFitLimit = value.GetFloat("cornerFitLimit", 2);
        colliderDepth = value.GetFloat("colliderDepth", 4);
        fillUVOffset = new Vector2(value.GetFloat("fillUVOffset.x", 0), value.GetFloat("fillUVOffset.y", 0));
        if (colliderOffsets == null || colliderOffsets.Length < 4)
            colliderOffsets = new float[4];
        for (int i = 0; i < 4; i++)
            colliderOffsets[i] = value.GetFloat("colliderOffsets." + i, 0);
        collidersBottom = value.GetBool("collidersBottom", true);
        collidersTop = value.GetBool("collidersTop", true);
        collidersLeft = value.GetBool("collidersLeft", true);
        collidersRight = value.GetBool("collidersRight", true);
        List<Ridge2DT_TerrainDirection> overrides = new List<Ridge2DT_TerrainDirection>();
        List<float> scales = new List<float>();
        Ridge2D_JsonValue list = value.Get("directionOverrides");
        int count = list == null ? 0 : list.Count;
        for (int i = 0; i < count; i++)
        {
            overrides.Add(Named<Ridge2DT_TerrainDirection>(list.GetString(i, kDefaultDirection)));
            scales.Add(1);
        }
        directionOverrides = overrides;
        vertexScales = scales;
        Ridge2D_JsonValue path = value.Get(PathKey);
        if (path != null)
            Path.FromDocument(path);
    }

    public void FromText(string text)
    {
        FromDocument(Ridge2D_Json.Parse(text));
    }
}
