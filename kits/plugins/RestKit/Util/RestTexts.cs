namespace RestKit
{
    /// The REST client's fixed texts.
    static class RestTexts
    {
        public const string HostObjectName = "WebRestKitRequestHost";
        public const string RequestLabel = "URL: ";
        public const string ErrorLabel = "Response error: ";
        public const string TextLabel = "Response text: ";
        public const string HeadersLabel = "Response headers: ";
        public const string HeaderFormat = "{0} = {1}";
        public const string JsonFragment = "/json";
        public const string JavascriptFragment = "/javascript";
        public const string MethodOverrideHeader = "X-HTTP-Method-Override";
        public const string MethodOverrideValue = "PUT";
        public const string Masked = "***";
    }
}
