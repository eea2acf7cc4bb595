namespace VeltoEngine
{
    /// What a coroutine yields to wait for something.
    public class YieldInstruction
    {
    }
}
