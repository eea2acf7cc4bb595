namespace VeltoEngine
{
    /// The base class of textures.
    public class Texture : Object
    {
    }

    /// A texture cameras render into.
    public class RenderTexture : Texture
    {
    }

    /// A camera of the scene.
    public sealed class Camera : Behaviour
    {
    }
}
