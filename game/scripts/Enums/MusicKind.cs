namespace Enums
{
    /// Which music plays: 0-2 the world pieces; each of 3-6 is named by what
    /// plays it: the shop, the screens between the menu and the race (the
    /// player's creation, the mountains, the wheel), the main menu, the
    /// title. Kind 1 plays once.
    public enum MusicKind
    {
        Ride = 0,
        Finale = 1,
        Zone = 2,
        Shop = 3,
        Screens = 4,
        Menu = 5,
        Title = 6,
    }
}
