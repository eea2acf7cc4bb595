namespace Screens
{
    /// The pages of the player creation screen.
    public enum CreationPage
    {
        FirstItems = 0,
        SecondItems = 1,
        Profile = 2,
    }
}
