namespace Enums
{
    /// A prize of the wheel; 0 is none and 9 means spin again.
    public enum PrizeKind
    {
        None = 0,
        Shield = 1,
        SlowTime = 2,
        BreakThrough = 3,
        CheckpointTime = 4,
        Magnet = 5,
        Extra6 = 6,
        HundredCoins = 7,
        DoubleCoins = 8,
        SpinAgain = 9,
        Extra10 = 10,
    }
}
