namespace VeltoEngine
{
    /// The position, rotation and scale of a game object, and its place in the hierarchy.
    public class Transform : Component
    {
    }
}
