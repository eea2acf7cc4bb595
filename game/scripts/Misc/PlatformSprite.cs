using VeltoEngine;

namespace Misc
{
    /// Puts on its sprite renderer the engine sprite drawn for the sprite
    /// platform chosen for the device (1x, 2x), on wake, before any start
    /// reads it. The toolkit's collections load their platform's variant
    /// themselves; an engine sprite is one texture at one density, so its
    /// variants are toolkit resources too, named as a collection stub names
    /// its own.
    public class PlatformSprite : MonoBehaviour
    {
        public string[] platformNames;
        public string[] platformAssetIds;

        void Awake()
        {
            string id = Pix2dSystem.PlatformAssetId(platformNames, platformAssetIds);
            Sprite sprite = id == null ? null : Pix2dSystem.LoadResourceByGUID<Sprite>(id);
            if (sprite == null)
            {
                Debug.LogError(Literals.NoPlatformSprite + id);
                return;
            }
            GetComponent<SpriteRenderer>().sprite = sprite;
        }
    }
}
