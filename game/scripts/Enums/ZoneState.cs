namespace Enums
{
    /// Whether the rider is inside a zone.
    public enum ZoneState
    {
        Outside = 0,
        Inside = 1,
    }
}
