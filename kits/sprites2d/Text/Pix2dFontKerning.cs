using System;

/// A kerning pair: amount (font units) added to the advance of `first`
/// when `second` follows it.
[Serializable]
public class Pix2dFontKerning
{
    public int first;
    public int second;
    public float amount;
}
