using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// One finger of this frame, as the older input class reports it.
    public struct iPhoneTouch
    {
        int m_FingerId;
        Vector2 m_Position;
        Vector2 m_PositionDelta;
        float m_TimeDelta;
        int m_TapCount;
        iPhoneTouchPhase m_Phase;

        public int fingerId { get { return m_FingerId; } }
        /// Screen pixels, origin at the bottom left.
        public Vector2 position { get { return m_Position; } }
        public Vector2 deltaPosition { get { return m_PositionDelta; } }
        public Vector2 positionDelta { get { return m_PositionDelta; } }
        public float deltaTime { get { return m_TimeDelta; } }
        public float timeDelta { get { return m_TimeDelta; } }
        public int tapCount { get { return m_TapCount; } }
        public iPhoneTouchPhase phase { get { return m_Phase; } }
    }
}
