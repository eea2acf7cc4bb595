namespace VeltoEngine
{
    /// A texture of six square faces.
    public sealed class Cubemap : Texture
    {
    }
}
