namespace VeltoEngine
{
    /// How coordinates outside 0..1 sample a texture.
    public enum TextureWrapMode
    {
        Repeat = 0,
        Clamp = 1,
    }
}
