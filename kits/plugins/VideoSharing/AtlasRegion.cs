/// One rectangle of the button atlas (256 x 256), with its size on screen
/// and its texture coordinates (counted from the bottom). Every region sits
/// two pixels further in than its nominal position.
public class AtlasRegion
{
    public const float AtlasSize = 256f;

    public float atlasX;
    public float atlasY;
    public float screenWidth;
    public float screenHeight;
    public float textureU;
    public float textureV;
    public float textureWidth;
    public float textureHeight;

    public AtlasRegion(float width, float height, float x, float y, float scale)
    {
        atlasX = x + 2;
        atlasY = y + 2;
        screenWidth = width * scale;
        screenHeight = height * scale;
        textureU = (x + 2) / AtlasSize;
        textureV = 1f - (y + 2 + height) / AtlasSize;
        textureWidth = width / AtlasSize;
        textureHeight = height / AtlasSize;
    }

    /// The same strip drawn upside down.
    public AtlasRegion Flipped()
    {
        AtlasRegion flipped = (AtlasRegion)MemberwiseClone();
        flipped.textureV += textureHeight;
        flipped.textureHeight = -textureHeight;
        return flipped;
    }
}
