using System;
using VeltoEngine;

/// One glyph of a bitmap font: its quad relative to the pen on the base
/// line (cornerA upper left, cornerB lower right, in font units), where it
/// sits in the texture, and how far it moves the pen.
[Serializable]
public class Pix2dFontChar
{
    public Vector2[] gradientUvs;
    public Vector3 cornerA;
    public Vector3 cornerB;
    public Vector3 uvA;
    public Vector3 uvB;
    public bool uvRotated;
    public float advance;
    /// Texture channel of a channel-packed font: 0 blue, 1 green, 2 red, 3 alpha.
    public int channel;
}
