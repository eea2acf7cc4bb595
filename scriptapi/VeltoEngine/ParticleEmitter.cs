namespace VeltoEngine
{
    /// The legacy particle emitter.
    public class ParticleEmitter : Component
    {
    }
}
