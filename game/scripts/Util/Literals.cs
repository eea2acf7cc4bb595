namespace Util
{
    /// The fixed texts of the game's utilities.
    static class Literals
    {
        public const string HueLabel = "H:";
        public const string SaturationLabel = " S:";
        public const string BrightnessLabel = " B:";
    }
}
