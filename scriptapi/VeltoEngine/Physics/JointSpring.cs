namespace VeltoEngine
{
    /// A hinge's spring towards a target angle in degrees.
    public struct JointSpring
    {
        public float spring;
        public float damper;
        public float targetPosition;
    }
}
