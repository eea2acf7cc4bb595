namespace VeltoEngine
{
    /// A body of the 3D physics scene.
    public class Rigidbody : Component
    {
    }
}
