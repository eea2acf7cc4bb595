namespace Sinew
{
    /// Page pixel formats, named as the engine names its texture formats.
    public enum Format
    {
        Alpha,
        Intensity,
        LuminanceAlpha,
        RGB565,
        RGBA4444,
        RGB888,
        RGBA8888
    }
}
