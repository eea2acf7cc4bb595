namespace VeltoEngine
{
    /// The base of the 3D physics colliders.
    public class Collider : Component
    {
    }
}
