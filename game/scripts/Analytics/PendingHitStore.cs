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
    public static class PendingHitStore
    {
        public const int MaxHits = 500;
        public const int MaxTextLength = 256 * 1024;

        /// The last text read or written and its hits: the same text is not parsed again.
        static string s_CachedText;
        static List<PendingHit> s_CachedHits;

        public static void Add(string payload)
        {
            List<PendingHit> hits = Load();
            hits.Add(new PendingHit { Payload = payload, Ticks = System.DateTime.UtcNow.Ticks });
            int dropped = 0;
            if (hits.Count > MaxHits)
            {
                dropped = hits.Count - MaxHits;
                hits.RemoveRange(0, dropped);
            }
            string text = Serialize(hits);
            while (text.Length > MaxTextLength && hits.Count > 1)
            {
                hits.RemoveAt(0);
                dropped++;
                text = Serialize(hits);
            }
            if (dropped > 0)
                Debug.Log(Literals.StoreDroppedOldest + dropped.ToString(CultureInfo.InvariantCulture));
            Debug.Log(Literals.StoredHitsCount + hits.Count.ToString(CultureInfo.InvariantCulture));
            SaveText(text);
            Remember(text, hits);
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
            Remember(null, null);
        }

        /// The kept hits, oldest first. A text that is not an array of
        /// [text, decimal text] pairs is cleared with one warning.
        public static List<PendingHit> Load()
        {
            string text = LoadText();
            if (text.Length == 0)
                return new List<PendingHit>();
            if (s_CachedHits != null && text == s_CachedText)
                return new List<PendingHit>(s_CachedHits);
            List<PendingHit> hits = Read(text);
            if (hits == null)
            {
                Debug.LogWarning(Literals.StoreUnreadable);
                Clear();
                return new List<PendingHit>();
            }
            Remember(text, hits);
            return new List<PendingHit>(hits);
        }

        public static void Save(List<PendingHit> hits)
        {
            string text = Serialize(hits);
            SaveText(text);
            Remember(text, hits);
        }

        public static string LoadText()
        {
            return PlayerPrefs.HasKey(Literals.PendingHitsKey) ? PlayerPrefs.GetString(Literals.PendingHitsKey) : "";
        }

        public static void SaveText(string text)
        {
            PlayerPrefs.SetString(Literals.PendingHitsKey, text);
        }

        static void Remember(string text, List<PendingHit> hits)
        {
            s_CachedText = text;
            s_CachedHits = hits == null ? null : new List<PendingHit>(hits);
        }

        static string Serialize(List<PendingHit> hits)
        {
            List<object> list = new List<object>(hits.Count);
            foreach (PendingHit hit in hits)
                list.Add(hit.ToList());
            return JsonText.Serialize(list);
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
