namespace Util
{
    /// The fixed texts of the game's utilities.
    static class Literals
    {
        public const string HueLabel = "H:";
        public const string SaturationLabel = " S:";
        public const string BrightnessLabel = " B:";

        /// Minutes, seconds, hundredths.
        public const string TimeFormat = "{0}:{1:00}.{2:00}";
        public const string RandomAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
        public const string NotByteText = "Helpers: a character above 0xFF where each character is one byte";
        public const string NotStringRecord = "Helpers: the bytes are not one serialised string record";
        public const string BadStartDate = "GameClock: VELTO_START_DATE is no date, so the system's dates are used: ";
    }
}
