namespace VeltoEngine
{
    /// Where a hinge or slider stands against its limits.
    public enum JointLimitState2D
    {
        Inactive = 0, LowerLimit = 1, UpperLimit = 2, EqualLimits = 3
    }
}
