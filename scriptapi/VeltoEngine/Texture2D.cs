namespace VeltoEngine
{
    /// A two-dimensional texture.
    public partial class Texture2D : Texture
    {
    }
}
