namespace VeltoEngine
{
    /// How much the network manager logs beyond its errors.
    public enum NetworkLogLevel
    {
        Off = 0,
        Informational = 1,
        Full = 2
    }
}
