namespace VeltoEngine
{
    /// Waits until the end of the current frame.
    public sealed class WaitForEndOfFrame : YieldInstruction
    {
    }
}
