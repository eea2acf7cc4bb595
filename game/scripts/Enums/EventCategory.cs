namespace Enums
{
    /// The category of a gameplay analytics event; the member name is the category's text.
    public enum EventCategory
    {
        Play = 0,
        Skins = 1,
    }
}
