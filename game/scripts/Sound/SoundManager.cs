using Enums;

namespace Sound
{
    /// Placeholder, filled by The game III (the sound manager): the calls
    /// the run's scripts make, with no behaviour yet. The pitch is stored so
    /// that the game controller's fade reads back what it set.
    public static class SoundManager
    {
        static float s_MusicPitch = 1f;

        public static void PlayOneShot(SoundId sound, float volume, bool force) { }
        public static void PlayRandom(SoundId[] sounds, float volume) { }
        public static void PlayRepeated(SoundId sound, float volume, int count, float interval) { }
        public static void PlayWorldMusic(MusicKind music, World world, bool force) { }
        public static void StopMusic() { }
        public static void SetMusicPitch(float pitch) { s_MusicPitch = pitch; }
        public static float GetMusicPitch() { return s_MusicPitch; }
    }
}
