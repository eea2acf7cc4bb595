using Signals;

namespace Screens
{
    /// Placeholder, filled by The game III (the hold detector): only the
    /// signal that switches the touch reader's alternate mode.
    public static class HoldDetector
    {
        public static readonly Signal Holding = new Signal(typeof(bool));
    }
}
