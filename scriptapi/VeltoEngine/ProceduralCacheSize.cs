namespace VeltoEngine
{
    /// How much a procedural material keeps between computations.
    public enum ProceduralCacheSize
    {
        Tiny = 0,
        Medium = 1,
        Heavy = 2,
        NoLimit = 3,
        None = 4
    }
}
