namespace Sinew
{
    /// Message texts that several operations share, so that one lookup kind
    /// reports a null name the same way wherever it is asked.
    static class SinewTexts
    {
        public const string NameArgument = "name cannot be null.";
        public const string DataArgument = "data cannot be null.";
        public const string BoneName = "boneName cannot be null.";
        public const string SlotName = "slotName cannot be null.";
        public const string IkConstraintName = "ikConstraintName cannot be null.";
        public const string SkinName = "skinName cannot be null.";
        public const string EventName = "eventName cannot be null.";
        public const string AnimationName = "animationName cannot be null.";
        public const string AttachmentName = "attachmentName cannot be null.";
        public const string SlotNotFound = "Slot not found: ";
        public const string AnimationNotFound = "Animation not found: ";
    }

    /// The single-precision constants every angle conversion uses.
    static class SinewMath
    {
        public const float Pi = 3.1415927f;
        public const float RadDeg = 57.2957763671875f;

        public static float Cos(float radians) { return (float)System.Math.Cos(radians); }
        public static float Sin(float radians) { return (float)System.Math.Sin(radians); }
        public static float Atan2(float y, float x) { return (float)System.Math.Atan2(y, x); }
        public static float Acos(float v) { return (float)System.Math.Acos(v); }
        public static float Sqrt(float v) { return (float)System.Math.Sqrt(v); }

        /// The remainder with the dividend's sign, taken in double precision.
        public static float Mod(float a, float b) { return (float)((double)a % (double)b); }
    }
}
