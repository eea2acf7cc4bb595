namespace VeltoEngine
{
    /// Whether a render texture reads and writes in sRGB.
    public enum RenderTextureReadWrite
    {
        /// Follows the project's colour space.
        Default = 0,
        Linear = 1,
        sRGB = 2,
    }
}
