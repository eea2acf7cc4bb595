using System;
using System.Globalization;
using VeltoEngine;

namespace AudioFilterScript
{
    /// Lowers the noise's low-pass cut-off and sets the zone's room at frame
    /// 100, and prints what the filter and zone properties read back
    /// ("script FRAME WHAT VALUE") for the oracle.
    public class FilterDriver : MonoBehaviour
    {
        static void Print(string what, string value)
        {
            Debug.Log("script " + Time.frameCount + " " + what + " " + value);
        }

        static string R(float value)
        {
            return value.ToString("R", CultureInfo.InvariantCulture);
        }

        void Start()
        {
            Print("clock", R(Time.realtimeSinceStartup));
            AudioEchoFilter echo = GetComponent<AudioEchoFilter>();
            echo.delay = 20.7f;
            Print("echoDelay", R(echo.delay));
            AudioChorusFilter chorus = GetComponent<AudioChorusFilter>();
            chorus.feedback = 0.5f;
            chorus.depth = 0.25f;
            Print("chorusFeedback", R(chorus.feedback));
            Print("chorusDepth", R(chorus.depth));
            AudioLowPassFilter missing = null;
            try
            {
                missing.cutoffFrequency = 100f;
                Print("nullReference", "0");
            }
            catch (NullReferenceException)
            {
                Print("nullReference", "1");
            }
        }

        void Update()
        {
            if (Time.frameCount != 100)
                return;
            Print("clock", R(Time.realtimeSinceStartup));
            GameObject noise = GameObject.Find("Noise");
            if (noise != null)
            {
                AudioLowPassFilter lowPass = noise.GetComponent<AudioLowPassFilter>();
                lowPass.cutoffFrequency = 500f;
                Print("cutoff", R(lowPass.cutoffFrequency));
                Print("resonance", R(lowPass.lowpassResonaceQ));
            }
            GameObject zoneObject = GameObject.Find("Zone");
            if (zoneObject != null)
            {
                AudioReverbZone zone = zoneObject.GetComponent<AudioReverbZone>();
                zone.room = -10000;
                Print("room", zone.room.ToString(CultureInfo.InvariantCulture));
                Print("preset", ((int)zone.reverbPreset).ToString(CultureInfo.InvariantCulture));
            }
        }
    }
}
