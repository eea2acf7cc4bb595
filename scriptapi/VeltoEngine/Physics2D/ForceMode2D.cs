namespace VeltoEngine
{
    /// A force acts over the next step; an impulse changes the velocity at once.
    public enum ForceMode2D
    {
        Force = 0, Impulse = 1
    }
}
