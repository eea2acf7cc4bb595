namespace VeltoEngine
{
    /// What a coroutine yields to wait for something.
    public class YieldInstruction
    {
    }

    /// Waits the given seconds of game time.
    public sealed class WaitForSeconds : YieldInstruction
    {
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

    /// Waits until the frame is rendered.
    public sealed class WaitForEndOfFrame : YieldInstruction
    {
    }
}
