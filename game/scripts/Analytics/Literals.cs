namespace Analytics
{
    /// The fixed texts of the analytics client, its tracker, settings and store.
    static class Literals
    {
        // Service roles of the endpoints settings.
        public const string CollectRole = "analytics.collect";
        public const string SecureCollectRole = "analytics.collect.secure";

        public const string UserAgentHeader = "User-Agent";
        public const string UserAgentOpening = "Velto/1.0 (";
        public const string UserAgentSeparator = "; CPU ";
        public const string UserAgentClosing = " like VeltoOS)";
        public const string PhoneFamily = "iPhone";
        public const string TabletFamily = "iPad";
        public const string MediaPlayerFamily = "iPod";
        public const string TabletVersionMarker = "OS";
        public const string DefaultVersionText = "OS 7_0";

        public const string CurrencyFormat = "F2";

        public const string WarningOpening = "Analytics: ";
        public const string WrongHitTypeMiddle = " is not sent in a hit of type ";
        public const string TooLongMiddle = " is longer than ";
        public const string TooLongValue = " characters: ";
        public const string TooLongClosing = " (sent whole)";
        public const string HitTooLong = "Analytics: a hit would pass 8192 characters; it is not sent";
        public const string EscapeAlwaysOn = "Analytics: the escape option is off, but values are always escaped";

        // Display names of the parameters in warnings.
        public const string DocumentReferrerName = "document referrer";
        public const string CampaignNameName = "campaign name";
        public const string CampaignSourceName = "campaign source";
        public const string CampaignMediumName = "campaign medium";
        public const string CampaignKeywordName = "campaign keyword";
        public const string CampaignContentName = "campaign content";
        public const string CampaignIdName = "campaign id";
        public const string DocumentLocationName = "document location";
        public const string DocumentHostNameName = "document host name";
        public const string DocumentPathName = "document path";
        public const string DocumentTitleName = "document title";
        public const string ScreenNameName = "screen name";
        public const string ApplicationNameName = "application name";
        public const string ApplicationVersionName = "application version";
        public const string ApplicationInstallerIdName = "application installer id";
        public const string EventCategoryName = "event category";
        public const string EventActionName = "event action";
        public const string EventLabelName = "event label";
        public const string TransactionIdName = "transaction id";
        public const string TransactionAffiliationName = "transaction affiliation";
        public const string ItemNameName = "item name";
        public const string ItemCodeName = "item code";
        public const string ItemCategoryName = "item category";
        public const string CurrencyCodeName = "currency code";
        public const string ProductSkuName = "product SKU";
        public const string ProductNameName = "product name";
        public const string ProductBrandName = "product brand";
        public const string ProductCategoryName = "product category";
        public const string ProductVariantName = "product variant";
        public const string ProductCouponCodeName = "product coupon code";
        public const string SocialNetworkName = "social network";
        public const string SocialActionName = "social action";
        public const string SocialTargetName = "social action target";
        public const string TimingCategoryName = "timing category";
        public const string TimingVariableName = "timing variable";
        public const string TimingLabelName = "timing label";
        public const string TimingTimeName = "timing time";
        public const string PageLoadTimeName = "page load time";
        public const string DnsTimeName = "DNS time";
        public const string ExceptionDescriptionName = "exception description";
        public const string ExperimentIdName = "experiment id";

        // The JSON keywords; the device profile labels its flags with the first two.
        public const string TrueWord = "true";
        public const string FalseWord = "false";
        public const string NullWord = "null";

        // The client.
        public const string ClientObjectName = "AnalyticsClient";
        public const string ClientIdKey = "velto.analytics.clientId";
        public const string DeviceProfileKey = "velto.analytics.deviceProfile";
        public const string PauseSuffix = " paused";
        public const string ResumeSuffix = " resumed";
        public const string QuitSuffix = " quit";
        public const string DeviceProfileCategory = "device profile";
        public const string MemoryUnit = "MB";
        public const string DeviceModelAction = "device model";
        public const string DeviceNameAction = "device name";
        public const string DeviceTypeAction = "device type";
        public const string GraphicsDeviceIdAction = "graphics device id";
        public const string GraphicsDeviceVendorIdAction = "graphics device vendor id";
        public const string GraphicsDeviceNameAction = "graphics device name";
        public const string GraphicsDeviceVendorAction = "graphics device vendor";
        public const string GraphicsDeviceVersionAction = "graphics device version";
        public const string GraphicsShaderLevelAction = "graphics shader level";
        public const string GraphicsMemorySizeAction = "graphics memory size";
        public const string SystemMemorySizeAction = "system memory size";
        public const string SystemLanguageAction = "system language";
        public const string OperatingSystemAction = "operating system";
        public const string ProcessorTypeAction = "processor type";
        public const string ProcessorCountAction = "processor count";
        public const string AccelerometerAction = "supports accelerometer";
        public const string LocationServiceAction = "supports location service";
        public const string VibrationAction = "supports vibration";
        public const string RenderTexturesAction = "supports render textures";
        public const string ImageEffectsAction = "supports image effects";
        public const string ShadowsAction = "supports shadows";

        // The example component's texts.
        public const string ExampleHostName = "example.invalid";
        public const string ExamplePath = "/example/page";
        public const string ExampleTitle = "Example page";
        public const string ExampleCategory = "example category";
        public const string ExampleAction = "example action";
        public const string ExampleLabel = "example label";
        public const string ExampleTransactionId = "T-0001";
        public const string ExampleAffiliation = "example shop";
        public const string ExampleCurrency = "EUR";
        public const string ExampleItemName = "example item";
        public const string ExampleItemCode = "ITEM-1";
        public const string ExampleItemCategory = "example items";
        public const string ExampleSocialAction = "like";
        public const string ExampleSocialNetwork = "example network";
        public const string ExampleSocialTarget = "/example/target";
        public const string ExampleException = "example exception";
        public const string ExampleTimingCategory = "example timing";
        public const string ExampleTimingVariable = "load";
        public const string ExampleTimingLabel = "example label";
        public const string ExampleScreenName = "example screen";
        public const string ExampleParameterName = "cd1";
        public const string ExampleParameterValue = "example value";
        /// The example's button captions, by button: the left column, then the right.
        public static readonly string[] ExampleButtons = {
            "Page view", "Event", "Transaction", "Item", "Social", "Exception", "Timing", "Screen view",
        };

        // The settings.
        public const string SettingsResource = "AnalyticsSettings";
        public const string SettingsAssetFolder = "Assets/Resources";
        public const string DefaultAppName = "Velto";
        public const string DefaultAppVersion = "1.0";
        public const string DefaultScreenNamePrefix = "level/";
        public const string DefaultEntryName = "default";
        public const string DefaultTrackingId = "VT-000000-0";

        // The pending store.
        public const string PendingHitsKey = "velto.analytics.pendingHits";
        public const string StoredHitsCount = "Analytics: hits waiting to be sent: ";
        public const string StoreDroppedOldest = "Analytics: the store of unsent hits is full; dropped the oldest: ";
        public const string StoreUnreadable = "Analytics: the store of unsent hits does not read; cleared it";
    }
}
