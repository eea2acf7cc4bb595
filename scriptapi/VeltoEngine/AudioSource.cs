namespace VeltoEngine
{
    /// A source of sound in the scene.
    public sealed class AudioSource : Behaviour
    {
    }
}
