namespace VeltoEngine
{
    /// One accelerometer sample.
    public struct AccelerationEvent
    {
        Vector3 m_Acceleration;
        float m_TimeDelta;

        public Vector3 acceleration { get { return m_Acceleration; } }
        /// Seconds since the previous sample.
        public float deltaTime { get { return m_TimeDelta; } }
    }
}
