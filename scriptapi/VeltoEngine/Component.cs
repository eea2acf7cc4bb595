namespace VeltoEngine
{
    /// The base of everything attached to a game object. Its wrappers are
    /// made and bound by the engine; the constructor does nothing.
    public class Component : Object
    {
        public Component()
        {
        }
    }
}
