namespace VeltoEngine
{
    /// What a coroutine yields to wait for something.
    public class YieldInstruction
    {
    }

    /// Waits the given seconds of game time (scaled by the time scale), and at
    /// least until the next frame.
    public sealed class WaitForSeconds : YieldInstruction
    {
        // The engine reads the first float field.
        internal float m_Seconds;

        public WaitForSeconds(float seconds)
        {
            m_Seconds = seconds;
        }
    }

    /// Waits until the next fixed step.
    public sealed class WaitForFixedUpdate : YieldInstruction
    {
    }

    /// Waits until the end of the current frame.
    public sealed class WaitForEndOfFrame : YieldInstruction
    {
    }
}
