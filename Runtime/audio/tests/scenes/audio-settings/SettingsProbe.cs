using System.Globalization;
using System.Text;
using VeltoEngine;

namespace AudioSettingsScene
{
    /// Reads the mix back (output and spectrum of each window) at frame 50,
    /// asks for a 10-sample DSP buffer at frame 100 and a 22050 Hz output at
    /// frame 150, and prints it all ("script FRAME WHAT VALUE") for the oracle.
    public class SettingsProbe : MonoBehaviour
    {
        static void Print(string what, string value)
        {
            Debug.Log("script " + Time.frameCount + " " + what + " " + value);
        }

        static string Join(float[] values)
        {
            StringBuilder text = new StringBuilder();
            for (int i = 0; i < values.Length; ++i)
            {
                if (i > 0)
                    text.Append(',');
                text.Append(values[i].ToString("R", CultureInfo.InvariantCulture));
            }
            return text.ToString();
        }

        static void PrintBuffer()
        {
            int length;
            int count;
            AudioSettings.GetDSPBufferSize(out length, out count);
            Print("dspBuffer", length + "x" + count);
        }

        void Update()
        {
            int frame = Time.frameCount;
            if (frame == 1)
                PrintBuffer();
            if (frame == 50)
            {
                Print("output0", Join(AudioListener.GetOutputData(1024, 0)));
                Print("output1", Join(AudioListener.GetOutputData(1024, 1)));
                for (int window = 0; window <= (int)FFTWindow.BlackmanHarris; ++window)
                    Print("spectrum" + window, Join(AudioListener.GetSpectrumData(512, 1, (FFTWindow)window)));
            }
            if (frame == 100)
            {
                AudioSettings.SetDSPBufferSize(10, 4);
                PrintBuffer();
            }
            if (frame == 150)
            {
                AudioSettings.outputSampleRate = 22050;
                Print("rate", AudioSettings.outputSampleRate.ToString(CultureInfo.InvariantCulture));
                Print("playing", GameObject.Find("Chirp").GetComponent<AudioSource>().isPlaying ? "1" : "0");
            }
        }
    }
}
