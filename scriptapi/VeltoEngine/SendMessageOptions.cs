namespace VeltoEngine
{
    /// Whether a message by method name must reach a receiver.
    public enum SendMessageOptions
    {
        /// A message that no script receives is reported as an error.
        RequireReceiver = 0,
        DontRequireReceiver = 1,
    }
}
