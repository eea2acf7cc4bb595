namespace VeltoEngine
{
    /// The legacy animation player of a game object.
    public sealed class Animation : Behaviour
    {
    }
}
