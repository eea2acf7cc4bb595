namespace Menus
{
    static class Literals
    {
        public const string IconPrefix = "mountain-icon-";
        /// The scroll area's normalised value, as the tween drives it.
        public const string ScrollValueMember = "Value";
        public const string RunPreparationScene = "Preparation";
        /// The links panel's two web pages: fixed, whatever server the game talks to.
        public const string NewsPage = "https://velto.example.com/news";
        public const string SupportPage = "https://velto.example.com/support";
        public const string BestTimePrefix = "Best: ";
        public const string NoTime = "No time yet";
        /// A locked mountain's tap: a medal on the mountain before it opens
        /// it (short: the label keeps 16 characters).
        public const string LockedMessage = "Locked: win {0}";
        public const string ThousandsSeparator = ",";
        public const string BadgeA = "badge-a-";
        public const string BadgeB = "badge-b-";
        public const string RosterScene = "Roster";
        public const string AfterPickScene = "Worlds";
        public const string CarouselWithoutPlayer = "WorldCarousel: no player is selected, the figure keeps its default look";
        public const string MarkerCurrent = "marker-current";
        public const string MarkerOther = "marker-other";
        public const string MarkerChosen = "marker-chosen";
        public const string RowPrefix = "Row";
        public const string NameSeparator = " ";
        public const string PlatformPrefix = "MainMenuScreen: platform ";
        public const string PercentSuffix = "%";
        public const string UnknownSelection = "MainMenuScreen: the roster has no selected player ";
        public const string IntroEntrance = "menu-enter";
        public const string IntroLoop = "menu-idle";
        /// The overlay's alpha field, as the fade tween names it.
        public const string OverlayAlphaMember = "overlayAlpha";
        public const string PositionMember = "position";
        public const string AddingRow = "RosterList: adding the player numbered ";
    }
}
