namespace Pickups
{
    static class Literals
    {
        public const string IdleClip = "idle";
        public const string VariationClip = "glint";
        public const string CollectClip = "collect";
        public const string BoostAIdle = "boost-a-idle";
        public const string BoostATouched = "boost-a-touched";
        public const string BoostBIdle = "boost-b-idle";
        public const string BoostBTouched = "boost-b-touched";
        public const string PowerUpIdle = "power-idle";
        public const string PowerUpTouched = "power-touched";
        public const string PowerUpTimer = "PowerUpTimer";
        /// The scene whose coins show from the start.
        public const string CoinScene = "Race";
    }
}
