namespace VeltoEngine
{
    /// A hinge's motor: its target speed in degrees per second, the force it
    /// may use, and whether it only drives (never brakes). The flag is a
    /// 32-bit word whose low byte is the bool.
    public struct JointMotor
    {
        float m_TargetVelocity;
        float m_Force;
        int m_FreeSpin;

        public float targetVelocity { get { return m_TargetVelocity; } set { m_TargetVelocity = value; } }
        public float force { get { return m_Force; } set { m_Force = value; } }
        public bool freeSpin
        {
            get { return (m_FreeSpin & 0xFF) != 0; }
            set { m_FreeSpin = (m_FreeSpin & ~0xFF) | (value ? 1 : 0); }
        }
    }
}
