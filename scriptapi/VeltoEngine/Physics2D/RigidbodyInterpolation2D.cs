namespace VeltoEngine
{
    /// How a 2D body's drawn pose follows the simulation between fixed steps.
    public enum RigidbodyInterpolation2D
    {
        None = 0, Interpolate = 1, Extrapolate = 2
    }
}
