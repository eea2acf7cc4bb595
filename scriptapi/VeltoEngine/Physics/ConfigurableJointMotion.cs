namespace VeltoEngine
{
    /// How a configurable joint lets one of its motions move.
    public enum ConfigurableJointMotion
    {
        Locked = 0,
        Limited = 1,
        Free = 2,
    }
}
