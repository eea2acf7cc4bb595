namespace VeltoEngine
{
    /// How a wind zone blows.
    public enum WindZoneMode
    {
        /// Everywhere along the zone's forward axis; the radius is not used.
        Directional = 0,
        /// Outwards from the zone's position, fading to nothing at its radius.
        Spherical = 1,
    }
}
