namespace Enums
{
    /// The hints a level shows; member names end the hint pictures' names.
    public enum HintKind
    {
        Jump = 0,
        Boost = 1,
        Spin = 2,
        Info = 3,
        Break = 4,
        Mine = 5,
        Pit = 6,
    }
}
