namespace VeltoEngine
{
    /// The base class of script components.
    public class MonoBehaviour : Behaviour
    {
    }
}
