namespace VeltoEngine
{
    /// How a force, torque or impulse acts on a 3D body (the engine takes the value as it is).
    public enum ForceMode
    {
        Force = 0,
        Impulse = 1,
        VelocityChange = 2,
        Acceleration = 5,
    }
}
