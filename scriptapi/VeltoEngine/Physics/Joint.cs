namespace VeltoEngine
{
    /// The base of the 3D physics joints.
    public class Joint : Component
    {
    }
}
