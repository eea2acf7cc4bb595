namespace Screens
{
    /// The screens' texts.
    static class Literals
    {
        public const string HostObjectName = "CoroutineHost";

        public const string InputsUnfocused = "NameEntryPanel: every input unfocused";
        public const string OverlayHidden = "BusyOverlay: hidden";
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
        public const string BoardWithoutArray = "LeaderboardController: the answer has no array ";
        public const string BoardEntrySkipped = "LeaderboardController: an entry without its time or id left out of ";
        public const string ResultsPlayer = "RunResults: ";
    }
}
