namespace Menus
{
    /// The colour picker's message names: the picker sends the first two
    /// down to its parts, the parts report with the last two.
    static class PickerMessages
    {
        /// Sent once at start: every part shows the colour.
        public const string ShowColor = "ShowColor";
        /// Sent by every change: only the preview follows it.
        public const string ShowAppliedColor = "ShowAppliedColor";
        public const string SetHue = "SetHue";
        public const string SetSaturationBrightness = "SetSaturationBrightness";
        /// What a part's handle answers to.
        public const string SetHandlePosition = "SetHandlePosition";
        public const string ColourProperty = "_Color";
    }
}
