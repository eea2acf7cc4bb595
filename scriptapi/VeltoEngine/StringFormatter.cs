namespace VeltoEngine
{
    /// The composite format of the class library, with no format provider.
    internal sealed class StringFormatter
    {
        public static string Format(string format, params object[] args)
        {
            return string.Format(format, args);
        }
    }
}
