namespace VeltoEngine
{
    /// What draws a game object: the base of every renderer.
    public class Renderer : Component
    {
    }
}
