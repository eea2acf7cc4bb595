namespace Sinew
{
    /// Loads a page's texture into its rendererObject, and releases it.
    public interface TextureLoader
    {
        void Load(AtlasPage page, string path);
        void Unload(object texture);
    }
}
