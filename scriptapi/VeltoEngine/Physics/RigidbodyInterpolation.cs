namespace VeltoEngine
{
    /// How a 3D body's pose is drawn between fixed steps.
    public enum RigidbodyInterpolation
    {
        None = 0,
        Interpolate = 1,
        Extrapolate = 2,
    }
}
