namespace Services
{
    /// The services' texts: endpoint roles, separators, markers and log lines.
    static class Literals
    {
        public const string ScoresSubmitRole = "scores.submit";
        public const string ScoresFetchRole = "scores.fetch";
        public const string PlayerSeparator = "/player/";
        public const string MountainSeparator = "/mountain/";
        public const string TimeSeparator = "/time/";
        public const string NoReplyMarker = "none";

        public const string SubmitLog = "LeaderboardService: submitting ";
        public const string FetchLog = "LeaderboardService: fetching ";
        public const string RequestFailed = "LeaderboardService: the request failed: ";
        public const string RequestTimedOut = "LeaderboardService: no answer in time from ";
        public const string NotAPlace = "LeaderboardService: the place reply is not a number: ";
        public const string NotAList = "LeaderboardService: the leaderboard reply is not JSON: ";
        public const string GhostsDownloadRole = "ghosts.download";
        public const string GhostsUploadRole = "ghosts.upload";
        public const string GhostsUploadLocalRole = "ghosts.upload.local";
        public const string WorldSeparator = "/world/";
        public const string ErrorMarker = "error";

        /// Ghost format keys: the step number, position, angle, animation, animator value.
        public const string StepKey = "s";
        public const string XKey = "x";
        public const string YKey = "y";
        public const string AngleKey = "r";
        public const string AnimationKey = "n";
        public const string ValueKey = "a";
        /// The animation before the first sample: no animation's name.
        public const string NoAnimation = "--none--";

        public const string IdField = "id";
        public const string GhostField = "ghost";
        public const string GhostFileName = "ghost.lzf";
        public const string WorldField = "world";
        public const string MountainField = "mountain";
        public const string TimeField = "time";

        public const string GhostPlayersLog = "GhostService: ghost players ";
        public const string DownloadLog = "GhostService: downloading world, mountain, player ";
        public const string DownloadFailedLog = "GhostService: the download failed: ";
        public const string DownloadTimedOut = "GhostService: no ghost in time from ";
        public const string NoGhostLog = "GhostService: no ghost for player ";
        public const string BadGhostLog = "GhostService: the ghost does not decompress, player ";
        public const string GhostParsedLog = "GhostService: ghost parsed for mountain ";
        public const string SampleWithoutStep = "GhostService: a sample without its step number is skipped, at ";
        public const string NotAGhost = "GhostService: the ghost text is not an array of samples";
        public const string UploadLog = "GhostService: uploading the ghost of player ";
        public const string UploadFailedLog = "GhostService: the upload failed: ";
        public const string UploadTimedOut = "GhostService: the upload was not answered in time";
        public const string UploadRefusedLog = "GhostService: the server refused the ghost: ";
        public const string UploadDoneLog = "GhostService: the ghost was stored: ";
        public const string NoGhostBytes = "GhostService: the ghost did not compress; nothing is sent";

        public const string GhostsLoaded = "GhostStore: ghosts loaded";
        public const string BadGhostName = "GhostStore: not a mountain and medal, skipped: ";
        public const char GhostNameSeparator = '_';

        public const string PlayersUpdateRole = "players.update";
        public const string PlayersRegisterRole = "players.register";
        public const string PlayersFetchRole = "players.fetch";
        public const string RosterKey = "roster";
        public const string SelectedPlayerKey = "selectedPlayer";
        public const string RecordContentType = "application/octet-stream";

        /// Player record keys, in the order they are written.
        public const string HiddenKey = "hidden";
        public const string NameKey = "name";
        public const string SubtitleKey = "text2";
        public const string EmblemKey = "number";
        public const string OwnedKey = "owned";
        public const string WornKey = "worn";
        public const string ItemKey = "item";
        public const string Colour10Key = "colour10";
        public const string Colour8Key = "colour8";
        public const string Colour18Key = "colour18";
        public const string Colour17Key = "colour17";
        public const string RedKey = "r";
        public const string GreenKey = "g";
        public const string BlueKey = "b";

        public const string MovedBefore = "PlayerRoster: the saved state of ";
        public const string MovedAfter = " moves to ";
        public const string LocalPlayer = "PlayerRoster: no server; the new player is local: ";
        public const string ServerPlayer = "PlayerRoster: the server registered the player: ";
        public const string RefusedId = "PlayerRoster: the server's answer is no usable id: ";
        public const string FetchFailed = "PlayerRoster: the player was not fetched: ";
        public const string NoSuchPlayer = "PlayerRoster: the server knows no player ";

        public const string CatalogueRole = "catalogue.products";
        public const string CatalogueKey = "products";
        public const string ShippedCatalogue = "Catalogue/Products";
        public const string ShippedEntries = "Catalogue/Entries";
        public const string CatalogueUnchanged = "unchanged";
        public const string ClassField = "class";
        public const string ItemField = "item";
        public const string KeyField = "key";
        public const string ValueField = "value";
        public const string EntryIdField = "id";
        public const string EntryNameField = "name";

        public const string NoStoredCatalogue = "ProductService: no stored catalogue; the shipped one is used";
        public const string StoredCatalogueBad = "ProductService: the stored catalogue does not read; the shipped one is used";
        public const string ShippedCatalogueBad = "ProductService: the shipped catalogue does not read";
        public const string CatalogueDownload = "ProductService: asking for a newer catalogue";
        public const string CatalogueFailed = "ProductService: the catalogue download failed: ";
        public const string CatalogueKept = "ProductService: the stored catalogue stays";
        public const string CatalogueNew = "ProductService: a new catalogue is applied";
        public const string CatalogueSame = "ProductService: the catalogue is unchanged";
        public const string CatalogueRowBad = "ProductService: catalogue row is not whole, the text is refused: ";
        public const string EntryRowBad = "EntriesConfigLoader: entry row without its fields, skipped: ";
        public const string EntryDuplicate = "EntriesConfigLoader: a second entry with the id is skipped: ";
        public const string EntriesBad = "EntriesConfigLoader: the entries config is not a JSON array";

        public const string NoService = "LeaderboardService: no service awake; nothing is sent";
        public const string ReplyTooLarge = "WebWait: the reply of {0} passed its limit of {1} bytes ({2} bytes came); it is refused";
        public const string ReplyLimitError = "the reply passed its limit of {0} bytes";
        public const string ReplyLimitBad = "ReplyLimits: the setting is no positive number of bytes, the default holds: ";

        public const string NoPlayerName = "Not signed";
        public const string NoGameCenter = "AchievementService: no Game Center binding to listen to";
        public const string StatsJumps = "AchievementService: jumps ";
        public const string AuthenticationResult = "AchievementService: authentication ";
        public const string ScoreSubmitted = "AchievementService: score submitted ";
        public const string AchievementSubmitted = "AchievementService: achievement submitted ";
        public const string NotAnAchievement = "AchievementService: the answer names no achievement: ";
        public const string AchievementFlagged = "AchievementService: confirmed ";
        public const string AchievementsReset = "AchievementService: achievements reset ";
        public const string AliasBefore = "AchievementService: alias ";
        public const string DisplayNameBefore = ", display name ";
        public const string PlayerIdBefore = ", player ";

        /// A vector as the engine writes it, in the invariant culture.
        public const string PositionFormat = "({0:F1}, {1:F1}, {2:F1})";
        public const string PlayStarted = "play started";
        public const string PlayRepeated = "play repeated";
        public const string MedalWon = "medal won";
        public const string Died = "death";
        public const string HazardHit = "hazard hit";
        public const string MountainEvent = "mountain finished";
        public const string ProductChosen = "item not owned chosen";
        public const string ItemChosen = "item chosen";
        public const string ProductSeparator = ":";
        public const string NoProductEvent = "AnalyticsService: no product for the chosen item, no event: ";

        public const string PushRegistering = "PushService: registering for remote notifications";
        public const string PushNoCredentials = "PushService: no push credentials set (" +
            Util.GameSettings.PushAppKeySetting + ", " + Util.GameSettings.PushAppSecretSetting + "); nothing is registered";
        public const string PushReceived = "PushService: remote notification received";
    }
}
