using System.Globalization;
using System.Text;
using VeltoEngine;

namespace AudioMic
{
    /// Records 2 s at 44100 Hz from the default device and prints the
    /// devices, the position and DSP time each frame, and the recorded
    /// samples as 16-bit values ("script FRAME WHAT VALUE") for the oracle.
    public class Recorder : MonoBehaviour
    {
        AudioClip clip;
        bool printed;

        static void Print(string what, string value)
        {
            Debug.Log("script " + Time.frameCount + " " + what + " " + value);
        }

        static string R(double value)
        {
            return value.ToString("R", CultureInfo.InvariantCulture);
        }

        void Start()
        {
            Print("devices", string.Join("|", Microphone.devices));
            int low;
            int high;
            Microphone.GetDeviceCaps("", out low, out high);
            Print("caps", low + "-" + high);
            Print("zeroLength", Microphone.Start("", false, 0, 44100) == null ? "null" : "clip");
            Print("startDsp", R(AudioSettings.dspTime));
            clip = Microphone.Start("", false, 2, 44100);
            Print("clip", clip == null ? "null" : clip.name + "," + clip.samples + "," + clip.channels + "," + clip.frequency);
        }

        void Update()
        {
            if (clip == null)
                return;
            bool recording = Microphone.IsRecording("");
            Print("position", Microphone.GetPosition("") + "," + R(AudioSettings.dspTime) + "," + (recording ? "1" : "0"));
            if (recording || printed)
                return;
            printed = true;
            float[] samples = new float[clip.samples];
            clip.GetData(samples, 0);
            for (int start = 0; start < samples.Length; start += 4410)
            {
                StringBuilder text = new StringBuilder();
                for (int i = start; i < start + 4410 && i < samples.Length; ++i)
                {
                    if (i > start)
                        text.Append(',');
                    text.Append(((int)System.Math.Round(samples[i] * 32768.0)).ToString(CultureInfo.InvariantCulture));
                }
                Print("samples" + start, text.ToString());
            }
        }
    }
}
