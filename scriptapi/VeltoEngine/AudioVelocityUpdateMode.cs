namespace VeltoEngine
{
    /// When a source or listener works out its velocity.
    public enum AudioVelocityUpdateMode
    {
        /// Fixed with a rigid body on the object or above it, else dynamic.
        Auto = 0,
        /// Every fixed step.
        Fixed = 1,
        /// Every frame.
        Dynamic = 2,
    }
}
