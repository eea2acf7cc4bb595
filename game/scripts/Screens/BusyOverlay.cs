namespace Screens
{
    /// Placeholder, filled by The game III (the busy overlay): only the flag
    /// the touch reader reads, set while the overlay routes touches to itself.
    public static class BusyOverlay
    {
        public static bool Visible;
    }
}
