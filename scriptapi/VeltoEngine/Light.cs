namespace VeltoEngine
{
    /// A light of the scene.
    public sealed class Light : Behaviour
    {
    }
}
