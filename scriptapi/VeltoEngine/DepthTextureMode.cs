namespace VeltoEngine
{
    /// The depth textures a camera renders besides its picture.
    [System.Flags]
    public enum DepthTextureMode
    {
        None = 0,
        Depth = 1,
        DepthNormals = 2,
    }
}
