using System;
using System.Globalization;
using VeltoEngine;

namespace AudioWeb
{
    /// Streams an MP3 from the test's server (VELTO_TEST_AUDIO_URL) into a
    /// clip while it arrives, prints when the clip first reads ready and how
    /// much had arrived, and plays it once the download is done. Also asks
    /// for clips the download cannot give (a tracker stream, a URL without
    /// a type) to see them refused.
    public class Downloader : MonoBehaviour
    {
        WWW www;
        AudioClip clip;
        bool ready;
        bool playing;

        void Start()
        {
            string url = Environment.GetEnvironmentVariable("VELTO_TEST_AUDIO_URL");
            www = new WWW(url);
            clip = www.GetAudioClip(false, true, AudioType.MPEG);
            Debug.Log("web clip " + (clip != null ? 1 : 0));
            // The type from the URL: the text after its last '.', here "wav?dl=1", is no type.
            WWW typeless = new WWW(url.Substring(0, url.IndexOf('?')) + ".wav?dl=1");
            Debug.Log("web typeless " + (typeless.GetAudioClip(false, true) != null ? 1 : 0));
        }

        void Update()
        {
            if (clip == null)
                return;
            if (!ready && clip.isReadyToPlay)
            {
                ready = true;
                Debug.Log("web ready " + (www.isDone ? 1 : 0) + " " + www.progress.ToString("R", CultureInfo.InvariantCulture));
            }
            if (!playing && www.isDone && clip.isReadyToPlay)
            {
                playing = true;
                AudioSource source = GetComponent<AudioSource>();
                source.clip = clip;
                source.Play();
                Debug.Log("web play " + Time.frameCount);
            }
        }
    }
}
