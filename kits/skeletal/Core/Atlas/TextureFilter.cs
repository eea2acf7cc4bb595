namespace Sinew
{
    public enum TextureFilter
    {
        Nearest,
        Linear,
        MipMap
    }
}
