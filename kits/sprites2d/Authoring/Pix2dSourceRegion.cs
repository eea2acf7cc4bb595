using System;
using VeltoEngine;

/// A named region of a source sprite.
[Serializable]
public class Pix2dSourceRegion
{
    public string name = "";
    public int kind;
    public Vector2 offset = Vector2.zero;
    public Vector2 size = Vector2.zero;
    public float weight;

    public void CopyFrom(Pix2dSourceRegion other)
    {
        name = other.name;
        kind = other.kind;
        offset = other.offset;
        size = other.size;
        weight = other.weight;
    }

    public bool Matches(Pix2dSourceRegion other)
    {
        return string.Equals(name, other.name, StringComparison.Ordinal) && kind == other.kind && offset == other.offset &&
               size == other.size && weight == other.weight;
    }
}
