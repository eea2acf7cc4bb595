namespace VeltoEngine
{
    /// How a camera orders transparent objects.
    public enum TransparencySortMode
    {
        Default = 0,
        Perspective = 1,
        Orthographic = 2,
    }
}
