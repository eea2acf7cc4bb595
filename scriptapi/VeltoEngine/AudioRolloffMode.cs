namespace VeltoEngine
{
    /// How a 3D source's volume falls with distance.
    public enum AudioRolloffMode
    {
        Logarithmic = 0,
        Linear = 1,
        /// The source's rolloff curve over distance / maxDistance.
        Custom = 2,
    }
}
