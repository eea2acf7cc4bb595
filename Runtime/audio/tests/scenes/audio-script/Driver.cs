using System.Globalization;
using VeltoEngine;

namespace AudioScript
{
    /// Drives the sources as the game does, at set frames, and prints what
    /// it reads back ("script FRAME WHAT VALUE") for the oracle.
    public class Driver : MonoBehaviour
    {
        AudioSource player;
        AudioSource music;
        AudioClip blip;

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
            player = GetComponent<AudioSource>();
            music = GameObject.Find("Music").GetComponent<AudioSource>();
            blip = GameObject.Find("Blip").GetComponent<AudioSource>().clip;
            Print("playOnAwake", player.playOnAwake ? "1" : "0");
        }

        void Update()
        {
            int frame = Time.frameCount;
            if (frame == 10)
            {
                music.pitch = 2f;
                music.loop = false;
                music.mute = true;
                music.Play();
            }
            if (frame == 30)
                player.PlayOneShot(player.clip, 0.5f);
            if (frame == 90)
                player.volume = 1.0f;
            if (frame == 150)
                AudioListener.volume = 0.5f;
            if (frame == 200)
            {
                music.loop = true;
                music.Play();
            }
            if (frame == 250)
                music.Stop();
            if (frame == 300)
                AudioSource.PlayClipAtPosition(blip, new Vector3(0f, 0f, 0f));
            Print("clock", R(Time.realtimeSinceStartup));
            Print("isPlaying", music.isPlaying ? "1" : "0");
            Print("time", R(music.time));
            Print("oneshot", GameObject.Find("One-shot sound") != null ? "1" : "0");
            if (frame == 160)
            {
                Print("volume", R(player.volume));
                Print("pitch", R(music.pitch));
                Print("loop", music.loop ? "1" : "0");
                Print("listenerVolume", R(AudioListener.volume));
                Print("blipLength", R(blip.length));
            }
        }
    }
}
