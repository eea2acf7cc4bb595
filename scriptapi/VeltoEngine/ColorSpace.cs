namespace VeltoEngine
{
    /// The colour space of rendering or of baked lighting.
    public enum ColorSpace
    {
        Uninitialized = -1,
        Gamma = 0,
        Linear = 1
    }
}
