namespace Enums
{
    /// Which music plays: 0-2 the world pieces, 3-5 the menus, 6 the title. Kind 1 plays once.
    public enum MusicKind
    {
        Ride = 0,
        Finale = 1,
        Zone = 2,
        Menu = 3,
        Shop = 4,
        Results = 5,
        Title = 6,
    }
}
