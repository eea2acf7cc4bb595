namespace VeltoEngine
{
    /// A text drawn in screen space.
    public sealed class GUIText : GUIElement
    {
    }
}
