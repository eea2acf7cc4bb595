using System.Collections.Generic;
using VeltoEngine;

namespace Analytics
{
    /// The analytics client's configuration: a script asset shipped among the
    /// resources and loaded once, on first use. The run time never writes it;
    /// the editing operations are for authoring tools.
    public class AnalyticsSettings : ScriptableObject
    {
        /// Where authoring tools keep the asset; nothing at run time reads it.
        public static string AssetFolder = Literals.SettingsAssetFolder;

        static AnalyticsSettings s_Instance;

        public List<TrackingEntry> trackingEntries = new List<TrackingEntry>();
        public List<PlatformTrackingEntry> platformEntries = new List<PlatformTrackingEntry>();
        public string appName = Literals.DefaultAppName;
        public string appVersion = Literals.DefaultAppVersion;
        public string screenNamePrefix = Literals.DefaultScreenNamePrefix;
        public string screenNameSuffix = "";
        public bool useSecureEndpoint = false;
        public bool escapeValues = true;
        public bool sendingDisabled = false;
        public bool useSecondaryIndex = false;
        public bool sendThroughCoroutine = true;
        public bool resendStoredHits = true;
        public bool sendLevelScreenViews = true;
        public bool sendQuitHit = true;
        public bool reportErrors = true;
        public bool sendPauseHits = true;
        public bool sendDeviceProfile = true;
        /// For authoring tools only.
        public bool showInspectorHelp = true;

        /// The shipped settings, or defaults when the resource is missing or of another type.
        public static AnalyticsSettings Instance
        {
            get
            {
                if (s_Instance == null)
                {
                    s_Instance = Resources.Load(Literals.SettingsResource) as AnalyticsSettings;
                    if (s_Instance == null)
                        s_Instance = CreateInstance<AnalyticsSettings>();
                }
                return s_Instance;
            }
        }

        public TrackingEntry CurrentTrackingEntry()
        {
            return GetTrackingEntry(Application.platform, useSecondaryIndex);
        }

        /// A fresh default entry when there are none.
        public TrackingEntry GetTrackingEntry(RuntimePlatform platform, bool useSecondary)
        {
            if (trackingEntries.Count == 0)
                return new TrackingEntry();
            return trackingEntries[GetPlatformIndex(platform, useSecondary)];
        }

        /// The first row of the platform decides; an index past the list, or no row, gives 0.
        public int GetPlatformIndex(RuntimePlatform platform, bool useSecondary)
        {
            foreach (PlatformTrackingEntry row in platformEntries)
            {
                if (row.platform != platform)
                    continue;
                int index = useSecondary ? row.secondaryIndex : row.primaryIndex;
                return index >= 0 && index < trackingEntries.Count ? index : 0;
            }
            return 0;
        }

        public void SetPlatformIndex(RuntimePlatform platform, int index, bool useSecondary)
        {
            PlatformTrackingEntry row = platformEntries.Find(entry => entry.platform == platform);
            if (row == null)
            {
                row = new PlatformTrackingEntry { platform = platform };
                platformEntries.Add(row);
            }
            if (useSecondary)
                row.secondaryIndex = index;
            else
                row.primaryIndex = index;
        }

        public void AddTrackingEntry(TrackingEntry entry)
        {
            trackingEntries.Add(entry);
        }

        public void RemoveTrackingEntry(TrackingEntry entry)
        {
            trackingEntries.Remove(entry);
        }

        public string[] GetTrackingNames()
        {
            return trackingEntries.ConvertAll(entry => entry.name).ToArray();
        }

        /// The first entry of the same name; 0 when none has it.
        public int IndexOfTrackingEntry(TrackingEntry entry)
        {
            int index = trackingEntries.FindIndex(candidate => candidate.name == entry.name);
            return index >= 0 ? index : 0;
        }
    }
}
