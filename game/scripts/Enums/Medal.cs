namespace Enums
{
    /// A medal a time earns; a higher number is the harder medal. Member names build ghost names.
    public enum Medal
    {
        Bronze = 1,
        Silver = 2,
        Gold = 3,
    }
}
