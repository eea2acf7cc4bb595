namespace VeltoEngine
{
    /// A particle system.
    public sealed class ParticleSystem : Component
    {
    }
}
