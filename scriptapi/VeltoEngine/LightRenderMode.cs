namespace VeltoEngine
{
    /// Whether a light is drawn per pixel.
    public enum LightRenderMode
    {
        Auto = 0,
        ForcePixel = 1,
        ForceVertex = 2
    }
}
