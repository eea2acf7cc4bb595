namespace VeltoEngine
{
    /// The shadows a light casts.
    public enum LightShadows
    {
        None = 0,
        Hard = 1,
        Soft = 2
    }
}
