namespace VeltoEngine
{
    /// A two-dimensional texture.
    public class Texture2D : Texture
    {
    }
}
