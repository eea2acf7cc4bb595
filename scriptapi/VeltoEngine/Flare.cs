namespace VeltoEngine
{
    /// The images a lens flare draws.
    public sealed class Flare : Object
    {
    }
}
