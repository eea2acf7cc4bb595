using Sound;
using VeltoEngine;

namespace GameProbes
{
    /// The game's sound manager on an object of its own, with its three
    /// sources and one listener: it loads the fixture's clips as it wakes.
    static class ProbeSound
    {
        public static SoundManager Make()
        {
            GameObject sound = new GameObject("Sound");
            sound.SetActive(false);
            sound.AddComponent<AudioListener>();
            SoundManager manager = sound.AddComponent<SoundManager>();
            manager.secondMusicSource = sound.AddComponent<AudioSource>();
            manager.musicSource = sound.AddComponent<AudioSource>();
            manager.effectsSource = sound.AddComponent<AudioSource>();
            sound.SetActive(true);
            return manager;
        }
    }
}
