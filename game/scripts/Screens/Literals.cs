namespace Screens
{
    /// The screens' texts.
    static class Literals
    {
        public const string HostObjectName = "CoroutineHost";
    }
}
