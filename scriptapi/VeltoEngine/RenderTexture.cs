namespace VeltoEngine
{
    /// A texture cameras render into.
    public class RenderTexture : Texture
    {
    }
}
