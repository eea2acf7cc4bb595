namespace VeltoEngine
{
    /// A force and torque the 3D physics applies to the body every step.
    public class ConstantForce : Behaviour
    {
    }
}
