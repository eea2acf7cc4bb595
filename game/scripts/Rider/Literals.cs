namespace Rider
{
    /// The rider's log texts: each line says what the rider did, for the
    /// race's checks to find.
    static class Literals
    {
        public const string Died = "VornController: died ";
        public const string Restarted = "VornController: restarted at ";
        public const string Flipped = "VornController: flip ";
        public const string Airborne = "VornController: air ";
        public const string Boosted = "VornController: boost ";
    }
}
