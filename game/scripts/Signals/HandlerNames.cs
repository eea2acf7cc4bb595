namespace Signals
{
    /// Handler method names that two scripts share for the same signal: each
    /// is one text, so a listener of one script and the sender's expectation
    /// of another cannot drift apart.
    public static class HandlerNames
    {
        /// RunFinished and the finish line's signal: the controller, the rider, the finish lift.
        public const string FinishRun = "FinishRun";
        /// The countdown's last frame: the controller and the intro characters.
        public const string StartRun = "StartRun";
        /// RunRestart: the controller and the death overlay.
        public const string StopRun = "StopRun";
        /// The upload result: the controller and the race manager.
        public const string ReportFlag = "ReportFlag";
        /// PrizeWon: the controller and the prize handler.
        public const string IgnoreFlag = "IgnoreFlag";
    }
}
