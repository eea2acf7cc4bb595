namespace VeltoEngine
{
    /// A joint that turns about one axis.
    public sealed class HingeJoint : Joint
    {
    }
}
