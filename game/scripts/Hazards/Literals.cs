namespace Hazards
{
    /// The hazards' texts.
    static class Literals
    {
        public const string UnknownLayer = "BreakableObstacle: no layer named ";
    }
}
