using System;
using VeltoEngine;

/// A named point of a sprite, with an angle, that attached objects follow.
[Serializable]
public class Pix2dSpriteMarker
{
    public string name = "";
    public Vector3 position = Vector3.zero;
    public float angle;

    public void CopyFrom(Pix2dSpriteMarker source)
    {
        name = source.name;
        position = source.position;
        angle = source.angle;
    }

    public bool Matches(Pix2dSpriteMarker other)
    {
        return string.Equals(name, other.name, StringComparison.Ordinal) && position == other.position && angle == other.angle;
    }
}
