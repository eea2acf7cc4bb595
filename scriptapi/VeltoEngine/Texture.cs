namespace VeltoEngine
{
    /// The base class of textures.
    public class Texture : Object
    {
    }
}
