namespace Enums
{
    /// The worlds; member names build music clip names.
    public enum World
    {
        Valley = 0,
        Glacier = 1,
        Desert = 2,
        Volcano = 3,
    }
}
