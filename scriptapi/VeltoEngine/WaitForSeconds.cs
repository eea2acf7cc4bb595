namespace VeltoEngine
{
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
}
