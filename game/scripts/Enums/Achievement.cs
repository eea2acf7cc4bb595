namespace Enums
{
    /// The game's Game Center achievements. The number's decimal text is the
    /// achievement's identifier; the member name is the preference key that
    /// marks it confirmed.
    public enum Achievement
    {
        FirstMountain = 1,
        FirstMedal = 2,
        FirstGold = 3,
        LastMountainMedal = 4,
        AllGold = 5,
        SecondWorldOpen = 6,
        ThirdWorldOpen = 7,
        FourthWorldOpen = 8,
        ManyDeathsKind2 = 9,
        ManyDeathsKind0 = 10,
        OneBoostNoJump = 11,
        ManyBoosts = 12,
        NoDeaths = 13,
        FirstFlip = 14,
        LongAir = 15,
        ManyFlips = 16,
        ManyDeathsKind1 = 17,
        LookA = 18,
        LookB = 19,
        LookC = 20,
        LookD = 21,
        LookE = 22,
        LookF = 23,
        EvenCoins = 24,
        CostlyLook = 25,
        PriceyLook = 26,
        ManyJumps = 27,
        FirstPlace = 28,
        SecondPlace = 29,
        ThirdPlace = 30,
        FourthPlace = 31,
    }
}
