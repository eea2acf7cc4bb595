namespace VeltoEngine
{
    /// Waits until the next fixed step.
    public sealed class WaitForFixedUpdate : YieldInstruction
    {
    }
}
