using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Text;
using Analytics;
using VeltoEngine;

namespace GameProbes
{
    /// Drives the analytics client through a fixed timeline of frames, 30
    /// apart so that each step's posts are over before the next: the second
    /// level, the same level again, the first level, a second client, then
    /// (with raiseErrors) a warning, an error, an exception and an error too
    /// long for a hit, an event too long for a hit, an event with a hostile
    /// label, and the example component's hits. At its start it
    /// writes what the device reports (analytics-system.txt, name=hex of the
    /// text) and the user agents of a table of devices (analytics-agents.txt:
    /// hex of model, system and agent); analytics-state.txt notes each step.
    public class AnalyticsDriver : MonoBehaviour
    {
        public const string HostileLabel = "a&t=x \u00e9";
        public bool raiseErrors = true;
        static AnalyticsDriver s_Driver;
        readonly List<string> state = new List<string>();

        static readonly string[] kAgentRows =
        {
            "iPhone7,2", "iPhone OS 8.1",
            "iPad4,1", "iPhone OS 8.1",
            "iPad4,1", "Velto 8.1",
            "iPod5,1", "iPhone OS 7.1.2",
            "AppleTV3,1", "iPhone OS 8.1",
            null, null,
        };

        void Awake()
        {
            if (s_Driver != null)
            {
                Destroy(gameObject);
                return;
            }
            s_Driver = this;
            DontDestroyOnLoad(gameObject);
        }

        void Start()
        {
            if (s_Driver != this)
                return;
            Resolution resolution = Screen.currentResolution;
            string[] facts =
            {
                "deviceModel", SystemInfo.deviceModel,
                "deviceName", SystemInfo.deviceName,
                "deviceType", SystemInfo.deviceType.ToString(),
                "graphicsDeviceID", Decimal(SystemInfo.graphicsDeviceID),
                "graphicsDeviceVendorID", Decimal(SystemInfo.graphicsDeviceVendorID),
                "graphicsDeviceName", SystemInfo.graphicsDeviceName,
                "graphicsDeviceVendor", SystemInfo.graphicsDeviceVendor,
                "graphicsDeviceVersion", SystemInfo.graphicsDeviceVersion,
                "graphicsShaderLevel", Decimal(SystemInfo.graphicsShaderLevel),
                "graphicsMemorySize", Decimal(SystemInfo.graphicsMemorySize),
                "systemMemorySize", Decimal(SystemInfo.systemMemorySize),
                "systemLanguage", Application.systemLanguage.ToString(),
                "operatingSystem", SystemInfo.operatingSystem,
                "processorType", SystemInfo.processorType,
                "processorCount", Decimal(SystemInfo.processorCount),
                "supportsAccelerometer", Flag(SystemInfo.supportsAccelerometer),
                "supportsLocationService", Flag(SystemInfo.supportsLocationService),
                "supportsVibration", Flag(SystemInfo.supportsVibration),
                "supportsRenderTextures", Flag(SystemInfo.supportsRenderTextures),
                "supportsImageEffects", Flag(SystemInfo.supportsImageEffects),
                "supportsShadows", Flag(SystemInfo.supportsShadows),
                "deviceUniqueIdentifier", SystemInfo.deviceUniqueIdentifier,
                "resolution", Decimal(resolution.width) + "x" + Decimal(resolution.height),
                "viewport", Decimal(Screen.width) + "x" + Decimal(Screen.height),
            };
            StringBuilder text = new StringBuilder();
            for (int i = 0; i < facts.Length; i += 2)
                text.Append(facts[i]).Append('=').Append(ProbeFiles.Hex(facts[i + 1] ?? "")).Append('\n');
            File.WriteAllText(ProbeFiles.PathOf("analytics-system.txt"), text.ToString());

            StringBuilder agents = new StringBuilder();
            for (int i = 0; i < kAgentRows.Length; i += 2)
                agents.Append(ProbeFiles.Hex(kAgentRows[i] ?? "")).Append(' ')
                    .Append(ProbeFiles.Hex(kAgentRows[i + 1] ?? "")).Append(' ')
                    .Append(ProbeFiles.Hex(AnalyticsTracker.UserAgent(kAgentRows[i], kAgentRows[i + 1]))).Append('\n');
            File.WriteAllText(ProbeFiles.PathOf("analytics-agents.txt"), agents.ToString());
            Note("start");
        }

        static string Decimal(int value)
        {
            return value.ToString(CultureInfo.InvariantCulture);
        }

        static string Flag(bool value)
        {
            return value ? "true" : "false";
        }

        void Note(string what)
        {
            state.Add(Time.frameCount.ToString(CultureInfo.InvariantCulture) + " " + what + " level=" +
                      Application.loadedLevelName + " clients=" +
                      FindObjectsOfType(typeof(AnalyticsClient)).Length.ToString(CultureInfo.InvariantCulture));
            File.WriteAllLines(ProbeFiles.PathOf("analytics-state.txt"), state.ToArray());
        }

        void Update()
        {
            switch (Time.frameCount)
            {
                case 30:
                case 60:
                    Note("load Second");
                    Application.LoadLevel(1);
                    break;
                case 90:
                    Note("load First");
                    Application.LoadLevel(0);
                    break;
                case 120:
                    new GameObject("Stray client").AddComponent<AnalyticsClient>();
                    Note("stray client kept=" + (GameObject.Find("Stray client") != null));
                    break;
                case 150:
                    if (raiseErrors)
                        Debug.LogWarning("probe warning");
                    break;
                case 152:
                    if (raiseErrors)
                        Debug.LogError("probe error");
                    break;
                case 154:
                    if (raiseErrors)
                        throw new InvalidOperationException("probe exception");
                    break;
                case 156:
                    if (raiseErrors)
                        Debug.LogError("probe long error " + new string('x', 9000));
                    break;
                case 160:
                    AnalyticsClient.Tracker.SendEvent("probe", "long label", new string('y', 9000), -1);
                    break;
                case 170:
                    AnalyticsClient.Tracker.SendEvent("probe", "hostile label", HostileLabel, 7);
                    Note("hostile label sent");
                    break;
                case 180:
                    for (int button = 0; button < AnalyticsExample.ButtonCount; button++)
                        AnalyticsExample.SendExample(button);
                    AnalyticsExample.SendManualHits();
                    break;
                case 190:
                    Note("timeline done");
                    break;
            }
        }
    }
}
