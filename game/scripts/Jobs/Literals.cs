namespace Jobs
{
    /// The worker jobs' texts.
    static class Literals
    {
        public const string GhostsLoaded = "GhostStore: ghosts loaded";
        public const string JsonJobDone = "JsonJob: done";
        public const string JobFailed = "ThreadedJob: the job failed on its thread: ";
        public const string BadGhostName = "GhostStore: not a mountain and medal, skipped: ";
        public const char GhostNameSeparator = '_';
    }
}
