namespace VeltoEngine
{
    /// A camera of the scene.
    public sealed class Camera : Behaviour
    {
    }
}
