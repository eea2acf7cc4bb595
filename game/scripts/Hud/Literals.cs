namespace Hud
{
    /// The HUD pieces' texts: sprite, slot, attachment, clip and animation names, words and messages.
    static class Literals
    {
        public const string PositionMember = "localPosition";
        public const string ScaleMember = "localScale";
        public const string AlphaMember = "alpha";

        public const string KindIconPrefix = Names.Sprites.KindIconPrefix;
        public const string MissingRenderer = "HudElement: no renderer on ";

        public const string LetterSlotPrefix = "letter";
        public const string WordAnimation = "burst";
        public static readonly string[] Words =
        {
            "WOW", "AWESOME", "SUPER", "GREAT", "COOL", "NICE", "WICKED", "RADICAL", "EPIC",
            "SWEET", "BRAVO", "AMAZING", "INSANE", "WHOA", "YEAH", "STYLISH", "SMOOTH", "CRAZY",
            "WILD", "MIGHTY", "SLICK", "FLIP", "MAGIC", "HEROIC", "ACE", "BOOM", "ZOOM",
            "STELLAR", "SUPERB", "FANTASTIC", "GNARLY", "BIG AIR", "LEGEND", "PRO", "TOP",
            "SPLENDID", "WONDER", "BRILLIANT", "DARING", "FEARLESS", "GROOVY", "MAJESTIC",
            "ROCKET", "SHINY", "TURBO",
        };

        public const string DirectionClip = "spin";
        public const string FinalTimeShown = "FinalTimeLabel: shows ";
        public const string PauseShown = "PauseButton: paused";
        public const string PauseHidden = "PauseButton: resumed";
        public const string CoinsShown = "CoinCounter: coins ";
        public const string DeathShown = "DeathOverlay: shown for ";
        public const string FlashShown = "ScreenFlash: flash at frame {0}";
        public const string WordShown = "WordBurst: ";
        public const string HintShown = "HintPanel: hint {0} at frame {1}";
        public const string HintInfoShown = "HintPanel: info ";
        public const string HintResumed = "HintPanel: resumed";
        public const string HintsOff = "HintPanel: hints dismissed";
        public const string DirectionShown = "DirectionIndicator: spin ";

        public const string PlaceSlot = "place";
        public const string RibbonSlot = "ribbon";
        public const string RimSlot = "rim";
        public const string RibbonFirst = "ribbon_gold";
        public const string RibbonSecond = "ribbon_silver";
        public const string RibbonThird = "ribbon_bronze";
        public const string RimFirst = "rim_shiny";
        public const string RimPlain = "rim_plain";
        public const string RimNone = "rim_none";
        public const string AwardIntro = "award_in";
        public const string AwardIdle = "award_idle";
        public const string AwardShown = "MedalAward: place ";

        public const string ShinePrefix = "shine_";
        public const string IdlePrefix = "idle_";

        public const string FirstLabelText = "NEW RECORD";
        public const string SecondLabelText = "TRY AGAIN";

        public static readonly string[] MountainPictures =
        {
            "mountain_11", "mountain_12", "mountain_13", "mountain_14", "mountain_15",
            "mountain_21", "mountain_22", "mountain_23", "mountain_24",
            "mountain_31", "mountain_32", "mountain_33", "mountain_34",
            "mountain_41", "mountain_42", "mountain_43", "mountain_44",
        };

        public const string CoinSeparator = " + ";
        public const string EndingScene = "Ending";
        public const string CreditsScene = "Credits";
        public const string EndingShown = "EndingFader: covering the screen for the ending";
        public const string PlaceSeparator = "/";
        public const string MarkerNotObject = "RaceProgressBar: the marker prefab is not a game object on ";
        public const string NoFinishLine = "RaceProgressBar: no finish line past x 0, the markers stay put; finish at x ";
    }
}
