namespace Hazards
{
    /// The hazards' texts.
    static class Literals
    {
        public const string UnknownLayer = "BreakableObstacle: no layer named ";
        public const string DummiesThrown = "CrashSpawner: threw the dummies";
        public const string DummiesCleared = "CrashSpawner: cleared the dummies";
    }
}
