namespace VeltoEngine
{
    /// The pass and clock an animator steps with.
    public enum AnimatorUpdateMode
    {
        Normal = 0,
        AnimatePhysics = 1,
        UnscaledTime = 2,
    }
}
