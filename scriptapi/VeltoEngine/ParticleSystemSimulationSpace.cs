namespace VeltoEngine
{
    /// Where a particle system's particles live.
    public enum ParticleSystemSimulationSpace
    {
        Local = 0,
        World = 1
    }
}
