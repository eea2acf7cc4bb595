namespace Sinew
{
    public enum TextureWrap
    {
        ClampToEdge = 1,
        Repeat = 2
    }
}
