namespace VeltoEngine
{
    /// Whether a fast 3D body is swept between steps, against static colliders
    /// only or against moving bodies as well.
    public enum CollisionDetectionMode
    {
        Discrete = 0,
        Continuous = 1,
        ContinuousDynamic = 2,
    }
}
