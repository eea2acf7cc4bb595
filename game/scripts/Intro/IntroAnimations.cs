namespace Intro
{
    /// The intro characters' animation names.
    static class IntroAnimations
    {
        public const string Idle = "intro-idle";
        public const string Cue = "intro-cheer";
        public const string IdleB = "intro-idle-b";
        public const string CueB = "intro-wave-b";
        public const string AfterCueB = "intro-clap-b";
        public const string SettingWorld = "IntroCharacterPair: dressing for ";
    }
}
