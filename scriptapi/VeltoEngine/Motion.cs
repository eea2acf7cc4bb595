namespace VeltoEngine
{
    /// What an animator state plays: a clip or a blend tree.
    public class Motion : Object
    {
    }
}
