namespace Sinew
{
    public class AtlasPage
    {
        public string name;
        public object rendererObject;
        public Format format;
        public TextureFilter minFilter, magFilter;
        public TextureWrap uWrap, vWrap;
        public int width, height;
    }
}
