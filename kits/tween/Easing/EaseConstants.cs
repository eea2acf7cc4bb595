/// The float constants the eases share, as float literals: every formula is
/// evaluated in double from float inputs and these.
static class EaseConstants
{
    internal const float HalfPi = 1.5707964f;
    internal const float Pi = 3.1415927f;
    internal const float TwoPi = 6.2831855f;
}
