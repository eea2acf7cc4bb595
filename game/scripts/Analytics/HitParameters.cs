namespace Analytics
{
    /// The collection protocol's parameter names, and its fixed values.
    public static class HitParameters
    {
        public const string ProtocolVersion = "v";
        public const string ProtocolVersionValue = "1";
        public const string TrackingId = "tid";
        public const string ClientId = "cid";
        public const string HitType = "t";
        public const string CacheBuster = "z";
        public const string QueueTime = "qt";

        public const string AnonymizeIp = "aip";
        public const string SessionControl = "sc";
        public const string SessionStartValue = "start";
        public const string SessionEndValue = "end";
        public const string IpOverride = "uip";
        public const string UserAgentOverride = "ua";
        public const string NonInteraction = "ni";
        /// The protocol's true and false.
        public const string True = "1";
        public const string False = "0";

        public const string DocumentReferrer = "dr";
        public const string CampaignName = "cn";
        public const string CampaignSource = "cs";
        public const string CampaignMedium = "cm";
        public const string CampaignKeyword = "ck";
        public const string CampaignContent = "cc";
        public const string CampaignId = "ci";
        public const string AdClickId = "gclid";
        public const string DisplayAdsId = "dclid";

        public const string ScreenResolution = "sr";
        public const string ViewportSize = "vp";
        public const string DocumentEncoding = "de";
        public const string ScreenColors = "sd";
        public const string UserLanguage = "ul";
        public const string JavaEnabled = "je";
        public const string FlashVersion = "fl";

        public const string DocumentLocation = "dl";
        public const string DocumentHostName = "dh";
        public const string DocumentPath = "dp";
        public const string DocumentTitle = "dt";
        public const string ScreenName = "cd";
        public const string LinkId = "linkid";
        public const string ApplicationName = "an";
        public const string ApplicationVersion = "av";
        public const string ApplicationInstallerId = "aiid";

        public const string EventCategory = "ec";
        public const string EventAction = "ea";
        public const string EventLabel = "el";
        public const string EventValue = "ev";

        public const string TransactionId = "ti";
        public const string TransactionAffiliation = "ta";
        public const string TransactionRevenue = "tr";
        public const string TransactionShipping = "ts";
        public const string TransactionTax = "tt";
        public const string ItemName = "in";
        public const string ItemPrice = "ip";
        public const string ItemQuantity = "iq";
        public const string ItemCode = "ic";
        public const string ItemCategory = "iv";
        public const string CurrencyCode = "cu";

        /// A product's parameters: the prefix, its index, then the suffix.
        public const string ProductPrefix = "pr";
        public const string ProductSku = "id";
        public const string ProductName = "nm";
        public const string ProductBrand = "br";
        public const string ProductCategory = "ca";
        public const string ProductVariant = "va";
        public const string ProductPrice = "pr";
        public const string ProductQuantity = "qt";
        public const string ProductCouponCode = "cc";
        public const string ProductPosition = "ps";
        public const string ProductCustomDimension = "cd";
        public const string ProductCustomMetric = "cm";
        public const string ProductAction = "pa";
        public const string CouponCode = "tcc";
        public const string ProductActionList = "pal";
        public const string CheckoutStep = "cos";
        public const string CheckoutStepOption = "col";

        public const string SocialNetwork = "sn";
        public const string SocialAction = "sa";
        public const string SocialTarget = "st";

        public const string TimingCategory = "utc";
        public const string TimingVariable = "utv";
        public const string TimingTime = "utt";
        public const string TimingLabel = "utl";
        public const string PageLoadTime = "plt";
        public const string DnsTime = "dns";
        public const string PageDownloadTime = "pdt";
        public const string RedirectResponseTime = "rrt";
        public const string TcpConnectTime = "tcp";
        public const string ServerResponseTime = "srt";

        public const string ExceptionDescription = "exd";
        public const string ExceptionFatal = "exf";
        public const string ExperimentId = "xid";
        public const string ExperimentVariant = "xvar";
    }
}
