using System.Runtime.InteropServices;

namespace VeltoEngine
{
    /// The 32-bit pattern of a float read as a signed integer. The value
    /// types hash these raw patterns: the class library's own float hash
    /// folds -0 onto 0 and every NaN onto one value, which they must not.
    [StructLayout(LayoutKind.Explicit)]
    internal struct FloatBits
    {
        [FieldOffset(0)] float m_Value;
        [FieldOffset(0)] int m_Bits;

        public static int Of(float value)
        {
            FloatBits bits = new FloatBits();
            bits.m_Value = value;
            return bits.m_Bits;
        }

        /// The same pattern unsigned, for values that carry raw bits.
        public static uint ToBits(float value)
        {
            return unchecked((uint)Of(value));
        }

        public static float FromBits(uint pattern)
        {
            FloatBits bits = new FloatBits();
            bits.m_Bits = unchecked((int)pattern);
            return bits.m_Value;
        }
    }
}
