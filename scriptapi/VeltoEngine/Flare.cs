namespace VeltoEngine
{
    /// A lens flare's look, drawn at lights and lens-flare components.
    public sealed class Flare : Object
    {
    }
}
