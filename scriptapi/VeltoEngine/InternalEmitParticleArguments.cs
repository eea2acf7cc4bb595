namespace VeltoEngine
{
    /// One particle a script emits, as the engine reads it.
    struct InternalEmitParticleArguments
    {
        public Vector3 pos;
        public Vector3 velocity;
        public float size;
        public float energy;
        public Color color;
        /// Degrees.
        public float rotation;
        /// Degrees per second.
        public float angularVelocity;
    }
}
