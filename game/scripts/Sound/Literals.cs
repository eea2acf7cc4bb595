namespace Sound
{
    /// The sound manager's texts.
    static class Literals
    {
        /// Between the world's name and the music's name in a world music
        /// clip, as between mountain and medal in a ghost's name.
        public const string WorldMusicSeparator = "_";
        public const string MissingClip = ": no sound clip of this name; nothing plays";
        public const string DuplicateClip = ": a second sound clip of this name is ignored";
        /// The preferences that keep the player's two switches across launches (1 on, 0 off).
        public const string SoundOnKey = "vorn.sound.on";
        public const string MusicOnKey = "vorn.music.on";
        public const string StoredChoice = "SoundManager: stored ";
    }
}
