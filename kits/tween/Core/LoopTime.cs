using System.Runtime.CompilerServices;

/// The time within the current loop of a looping tween.
static class LoopTime
{
    /// The double remainder of total by duration, bit for bit the runtime's
    /// %, without its call into the C library on every step of a looping
    /// tween. For float operands under 2^29 loops the quotient's whole part
    /// is exact (a float total off a whole multiple of the duration is at
    /// least 2^-24 of a loop away, more than the quotient's rounding), and
    /// so are the whole loops times the duration and the difference.
    /// Inlined into its caller: a first call of its own at the first loop's
    /// end would set its class up, allocating, in a steady frame.
    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    internal static double Remainder(float total, float duration)
    {
        double quotient = (double)total / duration;
        bool plain = duration > 0f && duration < float.PositiveInfinity && total >= 0f && quotient < 536870912.0;
        if (!plain)
            return (double)total % duration;
        return (double)total - (double)(int)quotient * duration;
    }
}
