namespace ObjectTests
{
    /// What the shared fixture empties after each test; these probes keep no trace.
    public static class Trace
    {
        public static string[] Take()
        {
            return new string[0];
        }
    }
}
