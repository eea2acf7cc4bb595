namespace Enums
{
    /// What a course collectible is; kind 3 has a sound of its own.
    public enum ItemKind
    {
        Coin = 0,
        Gem = 1,
        Star = 2,
        Bonus = 3,
    }
}
