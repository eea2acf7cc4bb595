namespace Prizes
{
    /// The prizes' log lines and fixed names.
    static class Literals
    {
        public const string EffectStarted = "PrizeHandler: effect started: ";
        public const string WheelStopped = "PrizeWheel: stopped on ";
        public const string PrizeAnnounced = "PrizeWheel: prize announced";
        /// The pegs' and the wheel rim's object names, which the pointer never takes for segments.
        public const string PegName = Names.SceneObjects.WheelPeg;
        public const string IgnoredName = Names.SceneObjects.WheelIgnored;
    }
}
