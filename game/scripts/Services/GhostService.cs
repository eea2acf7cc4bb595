using Signals;

namespace Services
{
    /// Placeholder, filled by The game III (the ghost service): only the
    /// signal the game controller listens to, raised with the result of a
    /// ghost upload (true when it reached the server).
    public static class GhostService
    {
        public static readonly Signal UploadResult = new Signal(typeof(bool));
    }
}
