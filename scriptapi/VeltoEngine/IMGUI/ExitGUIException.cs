namespace VeltoEngine
{
    /// Thrown to leave a GUI body at once; the engine does not log it.
    public sealed class ExitGUIException : System.Exception
    {
    }
}
