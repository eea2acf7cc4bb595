using System.Collections.Generic;
using System.Globalization;
using VeltoEngine;

namespace Analytics
{
    /// The hits whose post failed, kept in one preference as a JSON array of
    /// [payload, UTC ticks in decimal] pairs, oldest first, so that they
    /// outlive the process. The first post that succeeds sends them all
    /// again, each with its queue time. The store keeps at most 500 hits and
    /// 256 KB of text, dropping the oldest. Main thread only.
    ///
    /// Every operation reads the preference. While it holds the text this
    /// store last read or wrote, the hits and each one's written element
    /// are taken from memory: an added hit costs the writing of that hit,
    /// not of the whole store.
    public static class PendingHitStore
    {
        public const int MaxHits = 500;
        public const int MaxTextLength = 256 * 1024;

        static string s_CachedText;
        static List<PendingHit> s_CachedHits;
        /// The JsonText of each cached hit's pair; the store's text is "[" + them joined by "," + "]".
        static List<string> s_CachedElements;

        public static void Add(string payload)
        {
            List<PendingHit> hits = Load();
            List<string> elements = s_CachedElements != null && s_CachedHits != null &&
                                            s_CachedHits.Count == hits.Count
                                        ? new List<string>(s_CachedElements)
                                        : Elements(hits);
            PendingHit added = new PendingHit { Payload = payload, Ticks = Util.GameClock.UtcNow.Ticks };
            hits.Add(added);
            elements.Add(JsonText.Serialize(added.ToList()));

            int length = 1;
            foreach (string element in elements)
                length += element.Length + 1;
            int dropped = 0;
            while (hits.Count > 1 && (hits.Count > MaxHits || length > MaxTextLength))
            {
                length -= elements[dropped].Length + 1;
                dropped++;
                hits.RemoveAt(0);
            }
            elements.RemoveRange(0, dropped);
            if (dropped > 0)
                Debug.Log(Literals.StoreDroppedOldest + dropped.ToString(CultureInfo.InvariantCulture));
            Debug.Log(Literals.StoredHitsCount + hits.Count.ToString(CultureInfo.InvariantCulture));
            string text = Join(elements);
            SaveText(text);
            Remember(text, hits, elements);
        }

        /// Posts every kept hit with its queue time, without waiting and
        /// without keeping it again, then empties the store.
        public static void SendAll()
        {
            List<PendingHit> hits = Load();
            if (AnalyticsSettings.Instance.resendStoredHits)
            {
                string queueTime = "&" + HitParameters.QueueTime + "=";
                foreach (PendingHit hit in hits)
                    AnalyticsClient.SendNow(hit.Payload + queueTime + hit.QueueTimeText());
            }
            Clear();
        }

        public static void Clear()
        {
            PlayerPrefs.DeleteKey(Literals.PendingHitsKey);
            Remember(null, null, null);
        }

        /// The kept hits, oldest first. A text that is not an array of
        /// [text, decimal text] pairs is cleared with one warning.
        public static List<PendingHit> Load()
        {
            string text = LoadText();
            if (text.Length == 0)
            {
                Remember(null, null, null);
                return new List<PendingHit>();
            }
            if (s_CachedHits != null && text == s_CachedText)
                return new List<PendingHit>(s_CachedHits);
            List<PendingHit> hits = Read(text);
            if (hits == null)
            {
                Debug.LogWarning(Literals.StoreUnreadable);
                Clear();
                return new List<PendingHit>();
            }
            Remember(text, hits, null);
            return new List<PendingHit>(hits);
        }

        public static void Save(List<PendingHit> hits)
        {
            List<string> elements = Elements(hits);
            string text = Join(elements);
            SaveText(text);
            Remember(text, new List<PendingHit>(hits), elements);
        }

        public static string LoadText()
        {
            // One read: a missing key answers the empty default.
            return PlayerPrefs.GetString(Literals.PendingHitsKey, "");
        }

        public static void SaveText(string text)
        {
            PlayerPrefs.SetString(Literals.PendingHitsKey, text);
        }

        static void Remember(string text, List<PendingHit> hits, List<string> elements)
        {
            s_CachedText = text;
            s_CachedHits = hits;
            s_CachedElements = elements;
        }

        static List<string> Elements(List<PendingHit> hits)
        {
            List<string> elements = new List<string>(hits.Count + 1);
            foreach (PendingHit hit in hits)
                elements.Add(JsonText.Serialize(hit.ToList()));
            return elements;
        }

        /// What JsonText.Serialize writes for the list of the elements' values.
        static string Join(List<string> elements)
        {
            return "[" + string.Join(",", elements.ToArray()) + "]";
        }

        /// Null when the text is not the store's own form.
        static List<PendingHit> Read(string text)
        {
            List<object> values = JsonText.Deserialize(text) as List<object>;
            if (values == null)
                return null;
            List<PendingHit> hits = new List<PendingHit>(values.Count);
            foreach (object value in values)
            {
                List<object> pair = value as List<object>;
                if (pair == null || pair.Count < 2)
                    return null;
                string payload = pair[0] as string;
                string ticksText = pair[1] as string;
                long ticks;
                if (payload == null || ticksText == null ||
                    !long.TryParse(ticksText, NumberStyles.AllowLeadingSign, CultureInfo.InvariantCulture, out ticks))
                    return null;
                hits.Add(new PendingHit { Payload = payload, Ticks = ticks });
            }
            return hits;
        }
    }
}
