namespace VeltoEngine
{
    /// Continuous detection keeps a fast 2D body from passing through thin colliders.
    public enum CollisionDetectionMode2D
    {
        Discrete = 0, Continuous = 1
    }
}
