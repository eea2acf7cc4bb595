namespace Jobs
{
    /// The worker jobs' texts.
    static class Literals
    {
        public const string JsonJobDone = "JsonJob: done";
        public const string JobFailed = "ThreadedJob: the job failed on its thread: ";
    }
}
