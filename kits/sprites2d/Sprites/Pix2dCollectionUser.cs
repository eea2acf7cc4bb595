/// Everything that draws from a sprite collection and rebuilds when it
/// changes.
public interface Pix2dCollectionUser
{
    bool UsesCollection(Pix2dSpriteCollectionData collection);
    void ForceBuild();
}
