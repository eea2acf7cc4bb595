using System;
using System.Collections;
using System.Globalization;
using System.Text;
using VeltoEngine;

namespace Analytics
{
    /// Runs the game's usage reporting: one client a process, on a game object
    /// of its own that survives level loads. It gives the device a lasting
    /// client id, reports the session, the screens, pauses, the quit, every
    /// error that reaches the log and, once an installation, a device
    /// profile; and it posts every hit, keeping the failed ones in the pending
    /// store until a post succeeds. Main thread only.
    public class AnalyticsClient : MonoBehaviour
    {
        static AnalyticsClient s_Instance;
        static string s_ClientId;
        static AnalyticsTracker s_Tracker;
        static string s_LastLevelName;
        static bool s_SessionStarted;
        static readonly System.Random s_Random = new System.Random(TimeSeed());
        /// Set while an entry is turned into a hit: entries it raises are not reported again.
        static bool s_InLogHandler;

        /// The low 32 bits of the game clock's time in ticks.
        static int TimeSeed()
        {
            int seed = unchecked((int)Util.GameClock.UtcNow.Ticks);
            // The one seed whose magnitude does not fit.
            return seed == int.MinValue ? int.MaxValue : seed;
        }

        public static void EnsureInstance()
        {
            if (s_Instance != null)
                return;
            GameObject holder = new GameObject(Literals.ClientObjectName);
            holder.AddComponent<AnalyticsClient>();
        }

        public static AnalyticsTracker Tracker
        {
            get
            {
                if (s_Tracker == null)
                    EnsureInstance();
                return s_Tracker;
            }
        }

        static string LevelScreenName(string levelName)
        {
            AnalyticsSettings settings = AnalyticsSettings.Instance;
            return settings.screenNamePrefix + levelName + settings.screenNameSuffix;
        }

        void Awake()
        {
            if (s_Instance != null)
            {
                DestroyImmediate(gameObject);
                return;
            }
            s_Instance = this;
            DontDestroyOnLoad(gameObject);
            LoadClientId();
            s_Tracker = new AnalyticsTracker(s_ClientId);
            if (!s_SessionStarted)
            {
                SendSessionStart();
                s_SessionStarted = true;
            }
            SendStartScreenView();
            SendDeviceProfile();
            Application.RegisterLogCallback(HandleLog);
        }

        /// A screen view of the loaded level that opens the session.
        static void SendSessionStart()
        {
            s_Tracker.BeginHit(HitType.Screenview);
            s_Tracker.SetSessionStart();
            s_Tracker.SetScreenName(LevelScreenName(Application.loadedLevelName));
            s_Tracker.SendHit();
        }

        public static void SendStartScreenView()
        {
            if (!AnalyticsSettings.Instance.sendLevelScreenViews)
                return;
            s_LastLevelName = Application.loadedLevelName;
            AnalyticsTracker tracker = Tracker;
            tracker.BeginHit(HitType.Screenview);
            Resolution resolution = Screen.currentResolution;
            tracker.SetScreenResolution(resolution.width, resolution.height);
            tracker.SetViewportSize(Screen.width, Screen.height);
            tracker.SetUserLanguage(Application.systemLanguage.ToString());
            tracker.SetScreenName(LevelScreenName(s_LastLevelName));
            tracker.SendHit();
        }

        public static void LoadClientId()
        {
            if (PlayerPrefs.HasKey(Literals.ClientIdKey))
            {
                s_ClientId = PlayerPrefs.GetString(Literals.ClientIdKey);
                return;
            }
            s_ClientId = RandomLetters(8) + SystemInfo.deviceUniqueIdentifier;
            PlayerPrefs.SetString(Literals.ClientIdKey, s_ClientId);
        }

        /// Capital letters, each uniformly from A to Z.
        public static string RandomLetters(int count)
        {
            StringBuilder letters = new StringBuilder(count);
            for (int i = 0; i < count; i++)
                letters.Append((char)Math.Floor(26 * s_Random.NextDouble() + 65));
            return letters.ToString();
        }

        /// Nothing in the game calls it.
        public static void SaveIdentity()
        {
            PlayerPrefs.SetString(Literals.ClientIdKey, s_ClientId);
            PlayerPrefs.SetInt(Literals.DeviceProfileKey, 1);
        }

        public static void TrackLevelChange()
        {
            if (!AnalyticsSettings.Instance.sendLevelScreenViews)
                return;
            string levelName = Application.loadedLevelName;
            if (s_LastLevelName == levelName)
                return;
            s_LastLevelName = levelName;
            Tracker.SendScreenView(LevelScreenName(levelName));
        }

        void OnLevelWasLoaded(int level)
        {
            TrackLevelChange();
        }

        void OnApplicationPause(bool paused)
        {
            AnalyticsSettings settings = AnalyticsSettings.Instance;
            if (!settings.sendPauseHits)
                return;
            AnalyticsTracker tracker = Tracker;
            tracker.BeginHit(HitType.Screenview);
            tracker.SetScreenName(settings.appName + (paused ? Literals.PauseSuffix : Literals.ResumeSuffix));
            if (paused)
                tracker.SetSessionEnd();
            else
                tracker.SetSessionStart();
            tracker.SendHit();
        }

        void OnApplicationQuit()
        {
            AnalyticsSettings settings = AnalyticsSettings.Instance;
            if (!settings.sendQuitHit)
                return;
            AnalyticsTracker tracker = Tracker;
            tracker.BeginHit(HitType.Screenview);
            tracker.SetScreenName(settings.appName + Literals.QuitSuffix);
            tracker.SetSessionEnd();
            tracker.SendHit();
        }

        /// Errors and exceptions become exception hits; every other entry,
        /// and every entry raised while one is turned into a hit, is ignored.
        public static void HandleLog(string message, string stackTrace, LogType type)
        {
            if (s_InLogHandler || (type != LogType.Exception && type != LogType.Error))
                return;
            if (!AnalyticsSettings.Instance.reportErrors)
                return;
            s_InLogHandler = true;
            try
            {
                AnalyticsTracker tracker = Tracker;
                tracker.BeginHit(HitType.Exception);
                tracker.SetExceptionDescription(message);
                tracker.SetScreenName(Application.loadedLevelName);
                tracker.SetDocumentTitle(stackTrace);
                tracker.SetExceptionFatal(false);
                tracker.SendHit();
            }
            finally
            {
                s_InLogHandler = false;
            }
        }

        static string Decimal(int value)
        {
            return value.ToString(CultureInfo.InvariantCulture);
        }

        static void SendProfileNumber(AnalyticsTracker tracker, string action, int value, string unit)
        {
            tracker.SendEvent(Literals.DeviceProfileCategory, action, Decimal(value) + unit, value);
        }

        static void SendProfileText(AnalyticsTracker tracker, string action, string label)
        {
            tracker.SendEvent(Literals.DeviceProfileCategory, action, label, -1);
        }

        static void SendProfileFlag(AnalyticsTracker tracker, string action, bool flag)
        {
            tracker.SendEvent(Literals.DeviceProfileCategory, action, flag ? Literals.TrueWord : Literals.FalseWord,
                              flag ? 1 : 0);
        }

        /// Once an installation: the mark is set before anything is sent, so a
        /// profile whose events fail waits in the pending store, not sent twice.
        public static void SendDeviceProfile()
        {
            if (!AnalyticsSettings.Instance.sendDeviceProfile || PlayerPrefs.HasKey(Literals.DeviceProfileKey))
                return;
            PlayerPrefs.SetInt(Literals.DeviceProfileKey, 1);
            AnalyticsTracker tracker = Tracker;
            SendProfileText(tracker, Literals.DeviceModelAction, SystemInfo.deviceModel);
            SendProfileText(tracker, Literals.DeviceNameAction, SystemInfo.deviceName);
            SendProfileText(tracker, Literals.DeviceTypeAction, SystemInfo.deviceType.ToString());
            SendProfileNumber(tracker, Literals.GraphicsDeviceIdAction, SystemInfo.graphicsDeviceID, "");
            SendProfileNumber(tracker, Literals.GraphicsDeviceVendorIdAction, SystemInfo.graphicsDeviceVendorID, "");
            SendProfileText(tracker, Literals.GraphicsDeviceNameAction, SystemInfo.graphicsDeviceName);
            SendProfileText(tracker, Literals.GraphicsDeviceVendorAction, SystemInfo.graphicsDeviceVendor);
            SendProfileText(tracker, Literals.GraphicsDeviceVersionAction, SystemInfo.graphicsDeviceVersion);
            SendProfileNumber(tracker, Literals.GraphicsShaderLevelAction, SystemInfo.graphicsShaderLevel, "");
            SendProfileNumber(tracker, Literals.GraphicsMemorySizeAction, SystemInfo.graphicsMemorySize,
                              Literals.MemoryUnit);
            SendProfileNumber(tracker, Literals.SystemMemorySizeAction, SystemInfo.systemMemorySize,
                              Literals.MemoryUnit);
            SendProfileText(tracker, Literals.SystemLanguageAction, Application.systemLanguage.ToString());
            SendProfileText(tracker, Literals.OperatingSystemAction, SystemInfo.operatingSystem);
            SendProfileText(tracker, Literals.ProcessorTypeAction, SystemInfo.processorType);
            SendProfileNumber(tracker, Literals.ProcessorCountAction, SystemInfo.processorCount, "");
            SendProfileFlag(tracker, Literals.AccelerometerAction, SystemInfo.supportsAccelerometer);
            SendProfileFlag(tracker, Literals.LocationServiceAction, SystemInfo.supportsLocationService);
            SendProfileFlag(tracker, Literals.VibrationAction, SystemInfo.supportsVibration);
            SendProfileFlag(tracker, Literals.RenderTexturesAction, SystemInfo.supportsRenderTextures);
            SendProfileFlag(tracker, Literals.ImageEffectsAction, SystemInfo.supportsImageEffects);
            SendProfileFlag(tracker, Literals.ShadowsAction, SystemInfo.supportsShadows);
        }

        /// The only way hits leave the tracker.
        public static void Send(string payload)
        {
            byte[] bytes = Encoding.UTF8.GetBytes(payload);
            if (AnalyticsSettings.Instance.sendThroughCoroutine && s_Instance != null)
                s_Instance.StartCoroutine(SendAndStore(bytes, payload));
            else
                Tracker.CreateRequest(bytes);
        }

        /// Posts at once; the answer is never looked at.
        public static void SendNow(string payload)
        {
            Tracker.CreateRequest(Encoding.UTF8.GetBytes(payload));
        }

        /// Waits for the post: a failure keeps the hit, a success sends the kept ones.
        public static IEnumerator SendAndStore(byte[] bytes, string payload)
        {
            WWW request = Tracker.CreateRequest(bytes);
            yield return request;
            if (request.error != null)
                PendingHitStore.Add(payload);
            else
                PendingHitStore.SendAll();
        }
    }
}
