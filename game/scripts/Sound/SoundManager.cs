using System.Collections;
using System.Collections.Generic;
using Enums;
using Screens;
using VeltoEngine;

namespace Sound
{
    /// The game's one entry point for sound: effects by identifier, music by
    /// identifier or by world, the player's two switches and the music pitch.
    /// Clips are found by name; every clip of the two audio folders is loaded
    /// at wake. All operations are static and work on the last manager that
    /// woke; with none in the scene they play nothing, and the pitch is kept
    /// so that a caller's fade still reads back what it set.
    public class SoundManager : MonoBehaviour
    {
        /// Only follows the music source's volume when music is switched.
        public AudioSource secondMusicSource;
        public AudioSource musicSource;
        public AudioSource effectsSource;

        readonly Dictionary<string, AudioClip> clips = new Dictionary<string, AudioClip>();
        // Names already reported missing: a missing clip asked for every frame logs once.
        readonly HashSet<string> reportedMissing = new HashSet<string>();
        // When each effect last started (unscaled seconds, by SoundId value):
        // an effect does not restart within MinRestartSeconds, so the bumps
        // of a wavy course, each a take-off and a touch-down, play it once.
        readonly float[] lastStarted = new float[MaxSoundIds];
        float musicPitch = 1f;
        MusicKind currentMusic = MusicKind.Ride;
        bool musicOn = true;
        bool soundOn = true;

        public const float MinRestartSeconds = 0.1f;
        // Half a refresh: a repeat every 0.1 s of game time lands on a refresh a hair early.
        const float RestartSlack = 1f / 120f;
        const int MaxSoundIds = 64;
        public static SoundManager Instance;
        static float s_PitchWithoutManager = 1f;

        /// The player's switches as the switches last stored them (on when never stored).
        void Awake()
        {
            Instance = this;
            for (int i = 0; i < lastStarted.Length; i++)
                lastStarted[i] = float.NegativeInfinity;
            LoadClips();
            SetSoundOn(PlayerPrefs.GetInt(Literals.SoundOnKey, 1) != 0);
            SetMusicOn(PlayerPrefs.GetInt(Literals.MusicOnKey, 1) != 0);
        }

        /// Stores a switch's choice for the next launch, written at once:
        /// a game killed right after still keeps it.
        public static void StoreChoice(string key, bool on)
        {
            PlayerPrefs.SetInt(key, on ? 1 : 0);
            PlayerPrefs.Save();
            Debug.Log(Literals.StoredChoice + key + (on ? " 1" : " 0"));
        }

        public static void LoadClips()
        {
            SoundManager manager = Instance;
            if (manager == null)
                return;
            manager.AddClips(Names.AudioFolders.Effects);
            manager.AddClips(Names.AudioFolders.Music);
        }

        void AddClips(string folder)
        {
            foreach (Object loaded in Resources.LoadAll(folder, typeof(AudioClip)))
            {
                AudioClip clip = loaded as AudioClip;
                if (clip == null)
                    continue;
                if (clips.ContainsKey(clip.name))
                    Debug.LogError(clip.name + Literals.DuplicateClip);
                else
                    clips.Add(clip.name, clip);
            }
        }

        /// The clip of that name, or null (logged once per name) when there is none.
        public static AudioClip GetClip(string name)
        {
            SoundManager manager = Instance;
            if (manager == null)
                return null;
            AudioClip clip;
            if (manager.clips.TryGetValue(name, out clip))
                return clip;
            if (manager.reportedMissing.Add(name))
                Debug.LogError(name + Literals.MissingClip);
            return null;
        }

        /// Plays the effect once when sound is on or force is set; unforced,
        /// not again within MinRestartSeconds of its last start.
        public static void PlayOneShot(SoundId sound, float volume, bool force)
        {
            SoundManager manager = Instance;
            if (manager == null || (!manager.soundOn && !force))
                return;
            int index = (int)sound;
            if (index >= 0 && index < MaxSoundIds)
            {
                float now = Time.unscaledTime;
                if (!force && now - manager.lastStarted[index] < MinRestartSeconds - RestartSlack)
                    return;
                manager.lastStarted[index] = now;
            }
            AudioClip clip = GetClip(sound.ToString());
            if (clip != null)
                manager.effectsSource.PlayOneShot(clip, volume);
        }

        /// One of the effects, chosen uniformly, not forced; an empty array plays nothing.
        public static void PlayRandom(SoundId[] sounds, float volume)
        {
            if (sounds == null || sounds.Length == 0)
                return;
            PlayOneShot(sounds[VeltoEngine.Random.Range(0, sounds.Length)], volume, false);
        }

        /// Plays the effect count times, interval seconds of game time apart,
        /// on a coroutine host that a level load ends. Returns at once.
        public static void PlayRepeated(SoundId sound, float volume, int count, float interval)
        {
            CoroutineHost.Run(Repeat(sound, volume, count, interval));
        }

        static IEnumerator Repeat(SoundId sound, float volume, int count, float interval)
        {
            for (int i = 0; i < count; i++)
            {
                PlayOneShot(sound, volume, false);
                yield return new WaitForSeconds(interval);
            }
        }

        /// The world's piece of music. It restarts only when it is another
        /// piece, when the music was slowed down, or when forced; either way
        /// the source ends at pitch 1 (the stored pitch stays).
        public static void PlayWorldMusic(MusicKind music, World world, bool force)
        {
            SoundManager manager = Instance;
            if (manager == null)
                return;
            AudioSource source = manager.musicSource;
            if (music != manager.currentMusic || source.pitch < 1f || force)
            {
                manager.currentMusic = music;
                AudioClip clip = GetClip(world.ToString() + Literals.WorldMusicSeparator + music.ToString());
                source.loop = music != MusicKind.Finale;
                if (clip != null)
                {
                    source.clip = clip;
                    source.Play();
                }
            }
            source.pitch = 1f;
        }

        /// The piece from its start at pitch 1; the current world music
        /// stays. Every piece but the finale loops, so a screen after a
        /// course's finale zone still loops its own. The flag has no effect.
        public static void PlayMusic(MusicKind music, bool flag)
        {
            SoundManager manager = Instance;
            if (manager == null)
                return;
            AudioClip clip = GetClip(music.ToString());
            if (clip == null)
                return;
            manager.musicSource.loop = music != MusicKind.Finale;
            manager.musicSource.clip = clip;
            manager.musicSource.Play();
            manager.musicSource.pitch = 1f;
        }

        public static void StopMusic()
        {
            if (Instance != null)
                Instance.musicSource.Stop();
        }

        /// Only the volumes change: music keeps playing, silently while off.
        public static void SetMusicOn(bool on)
        {
            SoundManager manager = Instance;
            if (manager == null)
                return;
            manager.musicOn = on;
            float volume = on ? 1f : 0f;
            manager.musicSource.volume = volume;
            if (manager.secondMusicSource != null)
                manager.secondMusicSource.volume = volume;
        }

        public static bool IsMusicOn() { return Instance == null || Instance.musicOn; }

        /// Switching off also cuts the effects still playing. Only a change
        /// cuts: a sound switch opened while sound is off sets it off again
        /// right after its forced click, which must still be heard.
        public static void SetSoundOn(bool on)
        {
            SoundManager manager = Instance;
            if (manager == null)
                return;
            bool wasOn = manager.soundOn;
            manager.soundOn = on;
            if (wasOn && !on)
                manager.effectsSource.Stop();
        }

        public static bool IsSoundOn() { return Instance == null || Instance.soundOn; }

        /// The music source's playing position, in seconds.
        public static float GetMusicTime() { return Instance == null ? 0f : Instance.musicSource.time; }

        public static void SetMusicPitch(float pitch)
        {
            SoundManager manager = Instance;
            if (manager == null)
            {
                s_PitchWithoutManager = pitch;
                return;
            }
            manager.musicPitch = pitch;
            manager.musicSource.pitch = pitch;
        }

        /// While halted (the race paused) the effects hold where they are,
        /// silent, and go on from there once let go.
        public static void SetEffectsHalted(bool halted)
        {
            if (Instance != null && Instance.effectsSource != null)
                Instance.effectsSource.pitch = halted ? 0f : 1f;
        }

        /// The pitch last set here, not the source's.
        public static float GetMusicPitch() { return Instance == null ? s_PitchWithoutManager : Instance.musicPitch; }
    }
}
