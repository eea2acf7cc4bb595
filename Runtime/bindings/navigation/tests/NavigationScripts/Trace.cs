namespace ObjectTests
{
    /// The object tests' trace, which these scripts do not use.
    public static class Trace
    {
        public static void Take()
        {
        }
    }
}
