using VeltoEngine;

/// The look shared by terrains: a fill material, an edge material whose main
/// texture holds the edge tiles, and one segment description per direction.
public class Ridge2DT_TerrainMaterial : MonoBehaviour
{
    public const string FillMaterialKey = "fillMaterial";
    public const string EdgeMaterialKey = "edgeMaterial";
    public const string SegmentsKey = "segments";

    public Material fillMaterial;
    public Material edgeMaterial;
    public Ridge2DT_SegmentDescription[] segmentDescriptions = new Ridge2DT_SegmentDescription[]
    {
        new Ridge2DT_SegmentDescription(), new Ridge2DT_SegmentDescription(),
        new Ridge2DT_SegmentDescription(), new Ridge2DT_SegmentDescription(),
    };
    /// The descriptions' rectangles are still in pixels; converted on first use.
    public bool rectsInPixels = true;

    /// The first description for the direction, else slot 0's.
    public Ridge2DT_SegmentDescription GetDescription(Ridge2DT_TerrainDirection direction)
    {
        ConvertPixelRects();
        if (segmentDescriptions == null || segmentDescriptions.Length == 0)
            return new Ridge2DT_SegmentDescription();
        foreach (Ridge2DT_SegmentDescription description in segmentDescriptions)
            if (description != null && description.direction == direction)
                return description;
        return segmentDescriptions[0];
    }

    public bool HasDescription(Ridge2DT_TerrainDirection direction)
    {
        if (segmentDescriptions == null)
            return false;
        foreach (Ridge2DT_SegmentDescription description in segmentDescriptions)
            if (description != null && description.direction == direction)
                return true;
        return false;
    }

    public void SetDirectionUsed(Ridge2DT_TerrainDirection direction, bool used)
    {
        int slot = (int)direction;
        if (used)
        {
            if (segmentDescriptions[slot].direction != direction)
            {
                segmentDescriptions[slot] = new Ridge2DT_SegmentDescription();
                segmentDescriptions[slot].direction = direction;
            }
        }
        else if (segmentDescriptions[slot].direction != Ridge2DT_TerrainDirection.Top)
            segmentDescriptions[slot] = new Ridge2DT_SegmentDescription();
    }

    public Rect GetStartCap(Ridge2DT_TerrainDirection direction) { return GetDescription(direction).startCapRect; }
    public Rect GetEndCap(Ridge2DT_TerrainDirection direction) { return GetDescription(direction).endCapRect; }
    public Rect GetBody(Ridge2DT_TerrainDirection direction, int index) { return GetDescription(direction).bodyRects[index]; }
    public int GetBodyCount(Ridge2DT_TerrainDirection direction) { return GetDescription(direction).bodyRects.Length; }

    /// Moves the vertical origin from the texture's top edge to its bottom.
    public Rect ToUV(Rect rect)
    {
        if (edgeMaterial == null)
            return rect;
        return new Rect(rect.x, 1 - rect.y - rect.height, rect.width, rect.height);
    }

    public Rect PixelsToUnits(Rect rect)
    {
        Texture texture = EdgeTexture();
        if (texture == null)
            return rect;
        float w = texture.width, h = texture.height;
        return new Rect(rect.x / w, rect.y / h, rect.width / w, rect.height / h);
    }

    public Rect UnitsToPixels(Rect rect)
    {
        Texture texture = EdgeTexture();
        if (texture == null)
            return rect;
        float w = texture.width, h = texture.height;
        return new Rect(rect.x * w, rect.y * h, rect.width * w, rect.height * h);
    }

    Texture EdgeTexture()
    {
        return edgeMaterial == null ? null : edgeMaterial.mainTexture;
    }

    public void ConvertPixelRects()
    {
        if (!rectsInPixels)
            return;
        rectsInPixels = false;
        if (segmentDescriptions == null)
            return;
        foreach (Ridge2DT_SegmentDescription description in segmentDescriptions)
        {
            if (description == null)
                continue;
            // A new array: descriptions that share one array are each converted once.
            if (description.bodyRects != null)
            {
                Rect[] converted = new Rect[description.bodyRects.Length];
                for (int i = 0; i < converted.Length; i++)
                    converted[i] = PixelsToUnits(description.bodyRects[i]);
                description.bodyRects = converted;
            }
            description.startCapRect = PixelsToUnits(description.startCapRect);
            description.endCapRect = PixelsToUnits(description.endCapRect);
        }
    }

    public Ridge2D_JsonValue ToDocument()
    {
        Ridge2D_JsonValue document = new Ridge2D_JsonValue();
        document.Set(FillMaterialKey, new Ridge2D_JsonValue(fillMaterial.name));
        document.Set(EdgeMaterialKey, new Ridge2D_JsonValue(edgeMaterial.name));
        Ridge2D_JsonValue segments = new Ridge2D_JsonValue(new object[segmentDescriptions.Length]);
        for (int i = 0; i < segmentDescriptions.Length; i++)
            segments.SetAt(i, segmentDescriptions[i].ToDocument());
        document.Set(SegmentsKey, segments);
        return document;
    }

    public void FromDocument(Ridge2D_JsonValue value)
    {
        object[] segments = value.GetArray(SegmentsKey, new object[0]) ?? new object[0];
        for (int i = 0; i < segments.Length; i++)
        {
            Ridge2DT_SegmentDescription description = new Ridge2DT_SegmentDescription();
            segmentDescriptions[i] = description;
            description.FromDocument((Ridge2D_JsonValue)segments[i]);
        }
    }

    public void FromText(string text)
    {
        FromDocument(Ridge2D_Json.Parse(text));
    }
}
