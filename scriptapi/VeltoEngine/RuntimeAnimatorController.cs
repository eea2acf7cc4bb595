namespace VeltoEngine
{
    /// The controller an animator plays: its layers, state machines and clips.
    public class RuntimeAnimatorController : Object
    {
    }
}
