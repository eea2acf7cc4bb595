using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text;
using Util;
using VeltoEngine;

namespace Analytics
{
    /// Builds the game's usage reports: one hit is the collection protocol's
    /// URL-encoded parameter text, posted whole by AnalyticsClient.Send. The
    /// identities every hit starts with are escaped and joined once; each
    /// parameter is checked against the hit types it belongs to and its
    /// length limit (the limit is only reported). A hit never passes 8192
    /// characters: an append that would is refused and the hit is not sent.
    /// Main thread only.
    public class AnalyticsTracker
    {
        public const int MaxHitLength = 8192;

        static readonly HitType[] kAny = new HitType[0];
        static readonly HitType[] kEvent = { HitType.Event };
        static readonly HitType[] kTransaction = { HitType.Transaction };
        static readonly HitType[] kTransactionOrItem = { HitType.Transaction, HitType.Item };
        static readonly HitType[] kItem = { HitType.Item };
        static readonly HitType[] kItemOrTransaction = { HitType.Item, HitType.Transaction };
        static readonly HitType[] kSocial = { HitType.Social };
        static readonly HitType[] kTiming = { HitType.Timing };
        static readonly HitType[] kException = { HitType.Exception };
        static readonly string[] kHitTypeWords = { "pageview", "screenview", "event", "transaction", "item", "social",
                                                   "exception", "timing" };

        static bool s_WarnedEscapeOption;

        public readonly string trackingId;
        public readonly string clientId;
        public readonly string appName;
        public readonly string appVersion;
        public readonly Dictionary<string, string> headers = new Dictionary<string, string>();
        public readonly string commonParameters;
        readonly StringBuilder hitText = new StringBuilder(256, MaxHitLength);
        readonly string collectUrl;
        HitType currentHitType = HitType.Pageview;
        /// The hit under construction passed the limit; it is dropped at SendHit.
        bool hitTooLong;

        public AnalyticsTracker(string clientId)
        {
            AnalyticsSettings settings = AnalyticsSettings.Instance;
            if (!settings.escapeValues && !s_WarnedEscapeOption)
            {
                s_WarnedEscapeOption = true;
                VeltoEngine.Debug.LogWarning(Literals.EscapeAlwaysOn);
            }
            trackingId = Escape(settings.CurrentTrackingEntry().trackingId, false);
            this.clientId = Escape(clientId, true);
            appName = Escape(settings.appName, true);
            appVersion = Escape(settings.appVersion, true);
            collectUrl = GameSettings.Endpoint(settings.useSecureEndpoint ? Literals.SecureCollectRole : Literals.CollectRole);

            hitText.Length = 0;
            hitText.Append(HitParameters.ProtocolVersion).Append('=').Append(HitParameters.ProtocolVersionValue);
            AppendPair(HitParameters.TrackingId, trackingId);
            AppendPair(HitParameters.ClientId, this.clientId);
            AppendPair(HitParameters.ApplicationName, appName);
            AppendPair(HitParameters.ApplicationVersion, appVersion);
            commonParameters = hitText.ToString();
            hitText.Length = 0;

            if (Application.platform == RuntimePlatform.IPhonePlayer)
                headers[Literals.UserAgentHeader] = UserAgent(SystemInfo.deviceModel, SystemInfo.operatingSystem);
        }

        /// A browser-style user agent of the device: its family and its system's version.
        public static string UserAgent(string model, string operatingSystem)
        {
            string family;
            string version;
            model = model ?? "";
            operatingSystem = operatingSystem ?? "";
            if (model.StartsWith(Literals.PhoneFamily, StringComparison.Ordinal))
            {
                family = Literals.PhoneFamily;
                version = operatingSystem.Replace('.', '_');
            }
            else if (model.StartsWith(Literals.TabletFamily, StringComparison.Ordinal))
            {
                family = Literals.TabletFamily;
                int marker = operatingSystem.IndexOf(Literals.TabletVersionMarker, StringComparison.Ordinal);
                // A system text without the marker gets the default version, not a failure.
                version = marker >= 0 ? operatingSystem.Substring(marker).Replace('.', '_') : Literals.DefaultVersionText;
            }
            else if (model.StartsWith(Literals.MediaPlayerFamily, StringComparison.Ordinal))
            {
                family = Literals.MediaPlayerFamily;
                version = operatingSystem.Replace('.', '_');
            }
            else
            {
                family = Literals.PhoneFamily;
                version = Literals.DefaultVersionText;
            }
            return Literals.UserAgentOpening + family + Literals.UserAgentSeparator + version + Literals.UserAgentClosing;
        }

        public string CollectUrl()
        {
            return collectUrl;
        }

        /// Values are always escaped: raw ones could carry parameters of their
        /// own ("&t=x"). The force flag is kept for the callers that name it.
        public string Escape(string value, bool force)
        {
            return WWW.EscapeURL(value ?? "");
        }

        /// The invariant culture, so amounts read the same from every device.
        public static string FormatCurrency(float value)
        {
            return value.ToString(Literals.CurrencyFormat, CultureInfo.InvariantCulture);
        }

        static string Decimal(long value)
        {
            return value.ToString(CultureInfo.InvariantCulture);
        }

        static string Flag(bool value)
        {
            return value ? HitParameters.True : HitParameters.False;
        }

        void Append(string text)
        {
            if (hitTooLong)
                return;
            if (hitText.Length + text.Length > MaxHitLength)
            {
                // A warning, which the client never turns into a hit.
                hitTooLong = true;
                VeltoEngine.Debug.LogWarning(Literals.HitTooLong);
                return;
            }
            hitText.Append(text);
        }

        void AppendPair(string name, string value)
        {
            Append("&");
            Append(name);
            Append("=");
            Append(value);
        }

        public void BeginHit(HitType type)
        {
            currentHitType = type;
            hitText.Length = 0;
            hitTooLong = false;
            Append(commonParameters);
            SetHitType(type);
        }

        /// Appends one parameter, unchecked.
        public void AddParameter(string name, string value)
        {
            AddParameter(name, value, "", 0, kAny);
        }

        public void AddParameter(string name, string value, string displayName, int limit, HitType[] allowed)
        {
            if (allowed.Length > 0 && Array.IndexOf(allowed, currentHitType) < 0)
            {
                VeltoEngine.Debug.LogWarning(Literals.WarningOpening + displayName + Literals.WrongHitTypeMiddle +
                                             currentHitType);
                return;
            }
            string escaped = Escape(value, false);
            AppendPair(name, escaped);
            if (limit > 0 && escaped.Length > limit)
                VeltoEngine.Debug.LogWarning(Literals.WarningOpening + displayName + Literals.TooLongMiddle + Decimal(limit) +
                                             Literals.TooLongValue + escaped + Literals.TooLongClosing);
        }

        public void SendHit()
        {
            if (AnalyticsSettings.Instance.sendingDisabled)
                return;
            string payload = FinishHit();
            if (payload != null)
                AnalyticsClient.Send(payload);
        }

        /// Appends the cache buster and takes the hit's text, leaving the
        /// builder empty; null for a hit that passed the limit.
        public string FinishHit()
        {
            AppendPair(HitParameters.CacheBuster, Decimal(VeltoEngine.Random.Range(0, int.MaxValue)));
            string payload = hitTooLong ? null : hitText.ToString();
            hitText.Length = 0;
            hitTooLong = false;
            return payload;
        }

        /// Starts the post of one hit; it runs on its own.
        public WWW CreateRequest(byte[] payload)
        {
            return new WWW(collectUrl, payload, headers);
        }

        public void SendPageView(string hostName, string path, string title, string screenName, string linkId)
        {
            BeginHit(HitType.Pageview);
            SetDocumentHostName(hostName);
            SetDocumentPath(path);
            SetDocumentTitle(title);
            if (!string.IsNullOrEmpty(screenName))
                SetScreenName(screenName);
            if (!string.IsNullOrEmpty(linkId))
                SetLinkId(linkId);
            SendHit();
        }

        public void SendScreenView(string screenName)
        {
            BeginHit(HitType.Screenview);
            SetScreenName(screenName);
            SendHit();
        }

        /// The screen name is the loaded level's; value -1 sends no value.
        public void SendEvent(string category, string action, string label, int value)
        {
            BeginHit(HitType.Event);
            SetEventCategory(category);
            SetEventAction(action);
            AnalyticsSettings settings = AnalyticsSettings.Instance;
            SetScreenName(settings.screenNamePrefix + Application.loadedLevelName + settings.screenNameSuffix);
            if (!string.IsNullOrEmpty(label))
                SetEventLabel(label);
            if (value != -1)
                SetEventValue(value);
            SendHit();
        }

        public void SendTransaction(string transactionId, string affiliation, string currencyCode, float revenue,
                                    float shipping, float tax)
        {
            BeginHit(HitType.Transaction);
            SetTransactionId(transactionId);
            if (!string.IsNullOrEmpty(affiliation))
                SetTransactionAffiliation(affiliation);
            if (!string.IsNullOrEmpty(currencyCode))
                SetCurrencyCode(currencyCode);
            if (revenue != 0)
                SetTransactionRevenue(revenue);
            if (shipping != 0)
                SetTransactionShipping(shipping);
            if (tax != 0)
                SetTransactionTax(tax);
            SendHit();
        }

        public void SendItem(string transactionId, string itemName, string itemCode, float price, int quantity,
                             string itemCategory, string currencyCode)
        {
            BeginHit(HitType.Item);
            SetTransactionId(transactionId);
            SetItemName(itemName);
            SetItemCode(itemCode);
            SetItemPrice(price);
            SetItemQuantity(quantity);
            if (!string.IsNullOrEmpty(itemCategory))
                SetItemCategory(itemCategory);
            if (!string.IsNullOrEmpty(currencyCode))
                SetCurrencyCode(currencyCode);
            SendHit();
        }

        public void SendSocial(string action, string network, string target)
        {
            BeginHit(HitType.Social);
            SetSocialAction(action);
            SetSocialNetwork(network);
            SetSocialTarget(target);
            SendHit();
        }

        public void SendException(string description, bool fatal)
        {
            BeginHit(HitType.Exception);
            SetExceptionDescription(description);
            if (fatal)
                SetExceptionFatal(true);
            SendHit();
        }

        public void SendTiming(string category, string variable, int time, string label)
        {
            BeginHit(HitType.Timing);
            SetTimingCategory(category);
            SetTimingVariable(variable);
            SetTimingTime(time);
            SetTimingLabel(label);
            SendHit();
        }

        // The seven setters that append directly: no check, no escaping, no limit.
        public void SetAnonymizeIp() { AppendPair(HitParameters.AnonymizeIp, HitParameters.True); }
        public void SetSessionStart() { AppendPair(HitParameters.SessionControl, HitParameters.SessionStartValue); }
        public void SetSessionEnd() { AppendPair(HitParameters.SessionControl, HitParameters.SessionEndValue); }
        public void SetNonInteraction() { AppendPair(HitParameters.NonInteraction, HitParameters.True); }
        public void SetQueueTime(int milliseconds) { AppendPair(HitParameters.QueueTime, Decimal(milliseconds)); }
        public void SetScreenResolution(int width, int height)
        {
            AppendPair(HitParameters.ScreenResolution, Decimal(width) + "x" + Decimal(height));
        }
        public void SetViewportSize(int width, int height)
        {
            AppendPair(HitParameters.ViewportSize, Decimal(width) + "x" + Decimal(height));
        }

        void Text(string name, string value, string displayName, int limit, HitType[] allowed)
        {
            AddParameter(name, value, displayName, limit, allowed);
        }

        public void SetIpOverride(string ip) { Text(HitParameters.IpOverride, ip, "", 0, kAny); }
        public void SetUserAgentOverride(string agent) { Text(HitParameters.UserAgentOverride, agent, "", 0, kAny); }
        public void SetDocumentReferrer(string url) { Text(HitParameters.DocumentReferrer, url, Literals.DocumentReferrerName, 2048, kAny); }
        public void SetCampaignName(string name) { Text(HitParameters.CampaignName, name, Literals.CampaignNameName, 100, kAny); }
        public void SetCampaignSource(string source) { Text(HitParameters.CampaignSource, source, Literals.CampaignSourceName, 100, kAny); }
        public void SetCampaignMedium(string medium) { Text(HitParameters.CampaignMedium, medium, Literals.CampaignMediumName, 50, kAny); }
        public void SetCampaignKeyword(string keyword) { Text(HitParameters.CampaignKeyword, keyword, Literals.CampaignKeywordName, 500, kAny); }
        public void SetCampaignContent(string content) { Text(HitParameters.CampaignContent, content, Literals.CampaignContentName, 500, kAny); }
        public void SetCampaignId(string id) { Text(HitParameters.CampaignId, id, Literals.CampaignIdName, 500, kAny); }
        public void SetAdClickId(string id) { Text(HitParameters.AdClickId, id, "", 0, kAny); }
        public void SetDisplayAdsId(string id) { Text(HitParameters.DisplayAdsId, id, "", 0, kAny); }
        public void SetDocumentEncoding(string encoding) { Text(HitParameters.DocumentEncoding, encoding, "", 0, kAny); }
        public void SetScreenColors(string colors) { Text(HitParameters.ScreenColors, colors, "", 0, kAny); }
        public void SetUserLanguage(string language) { Text(HitParameters.UserLanguage, language, "", 0, kAny); }
        public void SetJavaEnabled(bool enabled) { Text(HitParameters.JavaEnabled, Flag(enabled), "", 0, kAny); }
        public void SetFlashVersion(string version) { Text(HitParameters.FlashVersion, version, "", 0, kAny); }
        public void SetHitType(HitType type) { Text(HitParameters.HitType, kHitTypeWords[(int)type], "", 0, kAny); }
        public void SetDocumentLocation(string url) { Text(HitParameters.DocumentLocation, url, Literals.DocumentLocationName, 2048, kAny); }
        public void SetDocumentHostName(string host) { Text(HitParameters.DocumentHostName, host, Literals.DocumentHostNameName, 100, kAny); }
        public void SetDocumentPath(string path) { Text(HitParameters.DocumentPath, path, Literals.DocumentPathName, 2048, kAny); }
        public void SetDocumentTitle(string title) { Text(HitParameters.DocumentTitle, title, Literals.DocumentTitleName, 1500, kAny); }
        public void SetScreenName(string name) { Text(HitParameters.ScreenName, name, Literals.ScreenNameName, 2048, kAny); }
        public void SetLinkId(string id) { Text(HitParameters.LinkId, id, "", 0, kAny); }
        public void SetApplicationName(string name) { Text(HitParameters.ApplicationName, name, Literals.ApplicationNameName, 100, kAny); }
        public void SetApplicationVersion(string version) { Text(HitParameters.ApplicationVersion, version, Literals.ApplicationVersionName, 100, kAny); }
        public void SetApplicationInstallerId(string id) { Text(HitParameters.ApplicationInstallerId, id, Literals.ApplicationInstallerIdName, 150, kAny); }

        public void SetEventCategory(string category) { Text(HitParameters.EventCategory, category, Literals.EventCategoryName, 150, kEvent); }
        public void SetEventAction(string action) { Text(HitParameters.EventAction, action, Literals.EventActionName, 500, kEvent); }
        public void SetEventLabel(string label) { Text(HitParameters.EventLabel, label, Literals.EventLabelName, 500, kEvent); }
        public void SetEventValue(int value) { Text(HitParameters.EventValue, Decimal(value), "", 0, kEvent); }

        public void SetTransactionId(string id) { Text(HitParameters.TransactionId, id, Literals.TransactionIdName, 500, kTransactionOrItem); }
        public void SetTransactionAffiliation(string affiliation) { Text(HitParameters.TransactionAffiliation, affiliation, Literals.TransactionAffiliationName, 500, kTransaction); }
        public void SetTransactionRevenue(float revenue) { Text(HitParameters.TransactionRevenue, FormatCurrency(revenue), "", 0, kTransaction); }
        public void SetTransactionShipping(float shipping) { Text(HitParameters.TransactionShipping, FormatCurrency(shipping), "", 0, kTransaction); }
        public void SetTransactionTax(float tax) { Text(HitParameters.TransactionTax, FormatCurrency(tax), "", 0, kTransaction); }
        public void SetItemName(string name) { Text(HitParameters.ItemName, name, Literals.ItemNameName, 500, kItem); }
        public void SetItemPrice(float price) { Text(HitParameters.ItemPrice, FormatCurrency(price), "", 0, kItem); }
        public void SetItemQuantity(int quantity) { Text(HitParameters.ItemQuantity, Decimal(quantity), "", 0, kItem); }
        public void SetItemCode(string code) { Text(HitParameters.ItemCode, code, Literals.ItemCodeName, 500, kItem); }
        public void SetItemCategory(string category) { Text(HitParameters.ItemCategory, category, Literals.ItemCategoryName, 500, kItem); }
        public void SetCurrencyCode(string code) { Text(HitParameters.CurrencyCode, code, Literals.CurrencyCodeName, 10, kItemOrTransaction); }

        static string Product(int index, string suffix)
        {
            return HitParameters.ProductPrefix + Decimal(index) + suffix;
        }

        public void SetProductSku(int index, string sku) { Text(Product(index, HitParameters.ProductSku), sku, Literals.ProductSkuName, 500, kAny); }
        public void SetProductName(int index, string name) { Text(Product(index, HitParameters.ProductName), name, Literals.ProductNameName, 500, kAny); }
        public void SetProductBrand(int index, string brand) { Text(Product(index, HitParameters.ProductBrand), brand, Literals.ProductBrandName, 500, kAny); }
        public void SetProductCategory(int index, string category) { Text(Product(index, HitParameters.ProductCategory), category, Literals.ProductCategoryName, 500, kAny); }
        public void SetProductVariant(int index, string variant) { Text(Product(index, HitParameters.ProductVariant), variant, Literals.ProductVariantName, 500, kAny); }
        public void SetProductPrice(int index, float price) { Text(Product(index, HitParameters.ProductPrice), FormatCurrency(price), "", 0, kAny); }
        public void SetProductQuantity(int index, int quantity) { Text(Product(index, HitParameters.ProductQuantity), Decimal(quantity), "", 0, kAny); }
        public void SetProductCouponCode(int index, string code) { Text(Product(index, HitParameters.ProductCouponCode), code, Literals.ProductCouponCodeName, 500, kAny); }
        public void SetProductPosition(int index, int position) { Text(Product(index, HitParameters.ProductPosition), Decimal(position), "", 0, kAny); }
        public void SetProductCustomDimension(int index, int dimension, string value)
        {
            Text(Product(index, HitParameters.ProductCustomDimension) + Decimal(dimension), value, "", 0, kAny);
        }
        public void SetProductCustomMetric(int index, int metric, int value)
        {
            Text(Product(index, HitParameters.ProductCustomMetric) + Decimal(metric), Decimal(value), "", 0, kAny);
        }
        public void SetProductAction(string action) { Text(HitParameters.ProductAction, action, "", 0, kAny); }
        public void SetCouponCode(string code) { Text(HitParameters.CouponCode, code, "", 0, kAny); }
        public void SetProductActionList(string list) { Text(HitParameters.ProductActionList, list, "", 0, kAny); }
        public void SetCheckoutStep(int step) { Text(HitParameters.CheckoutStep, Decimal(step), "", 0, kAny); }
        public void SetCheckoutStepOption(string option) { Text(HitParameters.CheckoutStepOption, option, "", 0, kAny); }

        public void SetSocialNetwork(string network) { Text(HitParameters.SocialNetwork, network, Literals.SocialNetworkName, 50, kSocial); }
        public void SetSocialAction(string action) { Text(HitParameters.SocialAction, action, Literals.SocialActionName, 50, kSocial); }
        public void SetSocialTarget(string target) { Text(HitParameters.SocialTarget, target, Literals.SocialTargetName, 2048, kSocial); }

        public void SetTimingCategory(string category) { Text(HitParameters.TimingCategory, category, Literals.TimingCategoryName, 150, kTiming); }
        public void SetTimingVariable(string variable) { Text(HitParameters.TimingVariable, variable, Literals.TimingVariableName, 500, kTiming); }
        public void SetTimingTime(int milliseconds) { Text(HitParameters.TimingTime, Decimal(milliseconds), Literals.TimingTimeName, 0, kTiming); }
        public void SetTimingLabel(string label) { Text(HitParameters.TimingLabel, label, Literals.TimingLabelName, 500, kTiming); }
        public void SetPageLoadTime(int milliseconds) { Text(HitParameters.PageLoadTime, Decimal(milliseconds), Literals.PageLoadTimeName, 0, kTiming); }
        public void SetDnsTime(int milliseconds) { Text(HitParameters.DnsTime, Decimal(milliseconds), Literals.DnsTimeName, 0, kTiming); }
        public void SetPageDownloadTime(int milliseconds) { Text(HitParameters.PageDownloadTime, Decimal(milliseconds), "", 0, kTiming); }
        public void SetRedirectResponseTime(int milliseconds) { Text(HitParameters.RedirectResponseTime, Decimal(milliseconds), "", 0, kTiming); }
        public void SetTcpConnectTime(int milliseconds) { Text(HitParameters.TcpConnectTime, Decimal(milliseconds), "", 0, kTiming); }
        public void SetServerResponseTime(int milliseconds) { Text(HitParameters.ServerResponseTime, Decimal(milliseconds), "", 0, kTiming); }

        public void SetExceptionDescription(string description) { Text(HitParameters.ExceptionDescription, description, Literals.ExceptionDescriptionName, 150, kException); }
        public void SetExceptionFatal(bool fatal) { Text(HitParameters.ExceptionFatal, Flag(fatal), "", 0, kException); }
        public void SetExperimentId(string id) { Text(HitParameters.ExperimentId, id, Literals.ExperimentIdName, 40, kAny); }
        public void SetExperimentVariant(string variant) { Text(HitParameters.ExperimentVariant, variant, "", 0, kAny); }
    }
}
