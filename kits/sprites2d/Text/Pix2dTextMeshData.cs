using System;
using VeltoEngine;

/// The settings of a text mesh, as saved with it.
[Serializable]
public class Pix2dTextMeshData
{
    public Pix2dFontData font;
    public string text = "";
    public int dataVersion;
    public Color color = Color.white;
    public Color bottomColor = Color.white;
    public bool gradientEnabled;
    public int gradientIndex;
    /// Row = anchor / 3 counted from the top (0 upper, 1 middle, 2 lower),
    /// column = anchor % 3 (left, centre, right); 6 is the lower left.
    public int anchor = 6;
    public int sortingOrder;
    public Vector3 scale = Vector3.one;
    public bool kerningEnabled;
    public int maxCharacters = 16;
    public bool markupEnabled;
    public bool wrapEnabled;
    /// In font texels; 0 turns wrapping off.
    public int wrapWidth;
    public float characterSpacing;
    public float lineGap;
}
