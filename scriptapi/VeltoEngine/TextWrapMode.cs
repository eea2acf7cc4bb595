namespace VeltoEngine
{
    /// How generated text fits its extents: wrapped and cut (Plain), never
    /// wrapped or cut (Overflow), or at a size the generator picks (Shrink,
    /// Grow, BestFit; dynamic fonts only).
    public enum TextWrapMode
    {
        Plain = 0,
        Overflow = 1,
        Shrink = 2,
        Grow = 3,
        BestFit = 4
    }
}
