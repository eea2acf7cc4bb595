namespace Enums
{
    /// How the rider died: the profile counts deaths per kind; the numbers are saved.
    public enum Death
    {
        Crushed = 0,
        Blown = 1,
        Fallen = 2,
    }
}
