namespace Enums
{
    /// Where along one screen axis a sprite is anchored.
    public enum ScreenAnchor
    {
        Near = 0,
        Centre = 1,
        Far = 2,
    }
}
