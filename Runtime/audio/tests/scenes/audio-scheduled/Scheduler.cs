using System.Globalization;
using VeltoEngine;

namespace AudioScheduled
{
    /// Plays with delays and a schedule on the DSP clock, pauses the
    /// listener, and prints the DSP time each frame ("script FRAME WHAT
    /// VALUE") for the oracle. The ramp bed is heard on the left alone, the
    /// others on the right.
    public class Scheduler : MonoBehaviour
    {
        AudioSource bed;
        AudioSource ignorer;
        AudioSource second;
        AudioSource half;
        AudioSource scheduled;

        static void Print(string what, string value)
        {
            Debug.Log("script " + Time.frameCount + " " + what + " " + value);
        }

        static string R(double value)
        {
            return value.ToString("R", CultureInfo.InvariantCulture);
        }

        static AudioSource Find(string name)
        {
            return GameObject.Find(name).GetComponent<AudioSource>();
        }

        void Start()
        {
            bed = Find("Bed");
            ignorer = Find("Ignorer");
            second = Find("Second");
            half = Find("Half");
            scheduled = Find("Scheduled");
            bed.pan = -1f;
            ignorer.pan = 1f;
            second.pan = 1f;
            half.pan = 1f;
            scheduled.pan = 1f;
            ignorer.ignoreListenerPause = true;
        }

        void Update()
        {
            int frame = Time.frameCount;
            Print("dspTime", R(AudioSettings.dspTime));
            Print("clock", R(Time.realtimeSinceStartup));
            if (frame == 20)
            {
                Print("playAt", R(AudioSettings.dspTime));
                second.Play(44100);
                half.Play(22050);
            }
            if (frame == 60)
            {
                double at = AudioSettings.dspTime + 2.0;
                Print("scheduledAt", R(at));
                scheduled.PlayScheduled(at);
            }
            if (frame == 200)
            {
                Print("listenerPause", R(AudioSettings.dspTime));
                AudioListener.pause = true;
                // Played while the listener is paused: only a source that ignores the pause is heard.
                ignorer.Play();
                second.Play();
            }
        }
    }
}
