namespace VeltoEngine
{
    /// A joint that holds its body to the connected one as it stands.
    public class FixedJoint : Joint
    {
    }
}
