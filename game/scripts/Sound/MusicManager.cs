using System.Collections.Generic;
using VeltoEngine;

namespace Sound
{
    /// Plays clips from two scene-filled lists by index and survives level
    /// loads. The game's scripts use the sound manager instead.
    public class MusicManager : MonoBehaviour
    {
        public AudioSource musicSource;
        public AudioSource effectsSource;
        public List<AudioClip> effectClips = new List<AudioClip>();
        public List<AudioClip> musicClips = new List<AudioClip>();

        public static MusicManager Instance;

        void Awake()
        {
            Instance = this;
            DontDestroyOnLoad(gameObject);
        }

        public static void PlayEffect(int index)
        {
            MusicManager manager = Instance;
            if (manager == null || index < 0 || index >= manager.effectClips.Count)
                return;
            manager.effectsSource.PlayOneShot(manager.effectClips[index]);
        }

        /// Leaves the music alone when that clip already plays.
        public static void PlayMusic(int index)
        {
            MusicManager manager = Instance;
            if (manager == null || index < 0 || index >= manager.musicClips.Count)
                return;
            AudioClip wanted = manager.musicClips[index];
            AudioSource source = manager.musicSource;
            if (source.clip == null || source.clip.name != wanted.name || !source.isPlaying)
            {
                source.clip = wanted;
                source.Play();
            }
        }

        public static void StopMusic()
        {
            if (Instance != null)
                Instance.musicSource.Stop();
        }
    }
}
