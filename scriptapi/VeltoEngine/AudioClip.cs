namespace VeltoEngine
{
    /// Sound data that audio sources play.
    public sealed class AudioClip : Object
    {
    }
}
