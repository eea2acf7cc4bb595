namespace VeltoEngine
{
    /// How many processor cores procedural computations may use.
    public enum ProceduralProcessorUsage
    {
        Unsupported = 0,
        One = 1,
        Half = 2,
        All = 3
    }
}
