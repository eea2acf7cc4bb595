using Signals;

namespace Screens
{
    /// Placeholder, filled by The game III with the small screen behaviours:
    /// only the signal a scroll sends, which cancels pending menu presses.
    public static class ScrollPanel
    {
        public static readonly Signal Scrolled = new Signal();
    }
}
