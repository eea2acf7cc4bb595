namespace Screens
{
    /// The screens' texts.
    static class Literals
    {
        public const string HostObjectName = "CoroutineHost";

        public const string InputsUnfocused = "NameEntryPanel: every input unfocused";
        public const string OverlayHidden = "BusyOverlay: hidden";
        public const string LeaderboardScene = "Leaderboard";
        public const string LoadingMessage = "Loading...";
        public const string SendingMessage = "Sending...";
        public const string FetchingMessage = "Fetching scores...";
        public const string NoConnectionMessage = "No connection";
        public const string GhostsMessage = "Loading ghosts...";
        public const string UploadMessage = "Uploading ghost...";
        public const string PlayerMessage = "Contacting server...";
        public const string RecordsMessage = "Preparing race...";
        public const string ConfirmShown = "BusyOverlay: waiting for the player upload";
        public const string ConfirmEnded = "BusyOverlay: the player upload ended";

        public const string FaderObjectName = "ScreenFader";
        public const string FaderShader =
            "Shader \"Hidden/ScreenFader\" { SubShader { Pass { Blend SrcAlpha OneMinusSrcAlpha " +
            "ZWrite Off ZTest Always Cull Off Fog { Mode Off } " +
            "BindChannels { Bind \"Vertex\", vertex Bind \"Color\", color } } } }";

        public const string MetadataKeyMountain = "mountain";
        public const string MetadataKeyTime = "time";

        public const string CoinSeparator = " + ";
        public const string NoTimeText = "--:--.--";
        public const string CountryCellPrefix = "Country";
        public const string SwatchPrefix = "Swatch";
        public const string EquipSprite = "button_equip";
        public const string AddToCartSprite = "button_add";
        public const string CartRowPrefix = "CartRow";
        /// Ends the name a cart row shows of a product key (the catalogue
        /// puts the item's name and its class's in brackets before it, so
        /// the row reads "Ember (Helm)" beside the price).
        public const char CartNameMark = ')';
        public const string EmptyClass = "SkinShop: no items in class ";
        public const string ShopLeaving = "SkinShop: leaving after the upload, uploaded ";
        public static readonly string[] ClassLabels =
        {
            "Helmets", "Goggles", "Jackets", "Gloves", "Trousers", "Boots", "Boards", "Bindings", "Skin tone",
            "Hair", "Hair colour", "Scarves", "Badges", "Backpacks", "Masks", "Hats", "Poles",
        };
        public const string DefaultClassLabel = "Items";
        public const string WorldPositionMember = "position";
        public static readonly string[] TitleAnimations = { "wave", "cheer", "jump", "nod" };
        public const string TitleFinale = "TitleIntro: the finale starts";
        public const string TouchButtonPressed = "TouchButton: pressed ";
        public const string StatusWorking = "Uploading...";
        public const string StatusResult = "ServicesStatusPanel: upload ";
        public const string StatusDone = "Run online";
        public const string StatusFailed = "Upload failed";
        public const string StatusOffline = "Offline";
        public const string PopupRankPrefix = "Rank ";
        public const string TabALit = "LeaderboardTabs: the online tab lit";
        public const string RankSuffix = ".";
        public const string RowLacks = "LeaderboardItemView: rows show without the pieces their prefab lacks: ";
        public const string NameSeparator = " ";
        public const string GoldGhostName = "Gold medal";
        public const string SilverGhostName = "Silver medal";
        public const string BronzeGhostName = "Bronze medal";
        public const string OwnRowSprite = "row_own";
        public const string NormalRowSprite = "row_normal";
        public const string TickedRowSprite = "row_ticked";
        public const string RowPrefix = "Row";
        public const string RankReceived = "LeaderboardController: rank ";
        public const string ServicesFailed = "LeaderboardController: the score server failed";
        public const string RivalRemoved = "LeaderboardController: rival removed of ";
        public const string PopupClosed = "LeaderboardController: the popup closed";
        public const string RowTapped = "LeaderboardController: row tapped, player ";
        public const string BoardWithoutArray = "LeaderboardController: the answer has no array ";
        public const string BoardEntrySkipped = "LeaderboardController: an entry without its time or id left out of ";
        public const string ResultsPlayer = "RunResults: ";
        /// Before the boxes' texts, as the results show them.
        public const string ResultsShown = "RunResults: shows ";
        public const string ResultsWithoutPlayer = "RunResults: no player is selected; the time is neither stored nor ranked";
        public const string PreviewAnimationA = "pose-stand";
        public const string PreviewAnimationB = "pose-turn";
        public const string PreviewAnimationC = "idle";
        /// Pairs of (found, replacement) applied in order to a class's member name for its label.
        /// Every class a creation tab or colour panel shows gets a name (the
        /// shop's words), so no tab leaves its bare number in the title.
        public static readonly string[] ClassLabelReplacements =
        {
            "Class", "", "_", "",
            "00", "Helmet", "01", "Goggles", "02", "Jacket", "03", "Gloves", "04", "Trousers", "05", "Boots",
            "06", "Board", "08", "Skin tone", "09", "Outfit", "10", "Hair colour", "12", "Badge", "13", "Backpack",
            "17", "Suit colour", "18", "Trim colour", "19", "Kit",
        };
        public const string NothingEquipped = "PlayerCreationScreen: nothing equipped in class ";
        public const string SecondPicker = "PlayerCreationScreen: a second colour picker of class ";
    }
}
