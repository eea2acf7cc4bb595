namespace VeltoEngine
{
    /// Draws the mesh of its game object's mesh filter.
    public class MeshRenderer : Renderer
    {
    }
}
