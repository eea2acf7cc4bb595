namespace VeltoEngine
{
    /// The kind of audio data a download holds.
    public enum AudioType
    {
        /// Taken from the URL's extension.
        Unknown = 0,
    }
}
