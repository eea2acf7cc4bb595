namespace Profile
{
    /// The profile's log lines.
    static class Literals
    {
        public const string BadKeyBefore = "PlayerObj: saved ";
        public const string BadKeyMiddle = " key \"";
        public const string BadKeyAfter = "\" is not a whole number; entry skipped";
        public const string RepeatedKeyAfter = "\" occurs twice; the first stays";
        public const string NotAList = "\" is not a list; read as empty";
        public const string MemberBefore = "PlayerObj: saved member \"";
    }
}
