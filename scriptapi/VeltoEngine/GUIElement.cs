namespace VeltoEngine
{
    /// The base of the screen-space text and texture elements.
    public class GUIElement : Behaviour
    {
    }
}
