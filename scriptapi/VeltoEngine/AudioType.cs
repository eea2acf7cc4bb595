namespace VeltoEngine
{
    /// The kind of audio data a download holds.
    public enum AudioType
    {
        /// Taken from the URL's extension.
        Unknown = 0,
        AIFF = 2,
        IT = 10,
        MOD = 12,
        MPEG = 13,
        OGGVORBIS = 14,
        S3M = 17,
        WAV = 20,
        XM = 21,
        XMA = 22,
        AUDIOQUEUE = 24,
    }
}
