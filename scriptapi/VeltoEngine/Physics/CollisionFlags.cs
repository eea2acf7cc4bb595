namespace VeltoEngine
{
    /// What a character controller's move touched: at its sides, above, below.
    public enum CollisionFlags
    {
        None = 0,
        Sides = 1,
        Above = 2,
        Below = 4,
    }
}
