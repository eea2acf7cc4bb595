namespace VeltoEngine
{
    /// How a configurable joint brings a drifted body back onto the joint.
    public enum JointProjectionMode
    {
        None = 0,
        PointDistance = 1,
        LineDistance = 2,
    }
}
