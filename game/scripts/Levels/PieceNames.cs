namespace Levels
{
    /// The level piece builder's piece and container names.
    static class PieceNames
    {
        public const string Family1A = "Booster", Family1B = "BoosterLarge";
        public const string Family2 = "Ramp";
        public const string Family3 = "BoosterMarker";
        public const string Family4 = "Prop";
        public static readonly string[] Family5 = { "Rock", "Stump", "Bush", "Sign", "Fence" };
        public const string Family6A = "TreeA", Family6B = "TreeB", Family6C = "TreeC";
        public const string Family7Prefix = "Flag";
        public const string Suffix = "Piece";
        public static readonly string[] Family8 = { "BoostA", "BoostB", "PowerUp", "Coin" };
        public const string CoinPrefix = "Coin";
        public const string Family9PrefixA = "Back", Family9PrefixB = "Front", Family9PrefixC = "Shade";

        public const string C1 = "Boosters", C2 = "Ramps", C3 = "BoosterMarkers", C4 = "Props", C9 = "WorldPieces";
        public const string S = "Scenery", S5 = "Obstacles", S6 = "Trees", S7 = "Flags";
        public const string C8 = "Pickups", C8Coins = "Coins";
    }
}
