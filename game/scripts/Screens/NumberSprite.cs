using System.Globalization;
using VeltoEngine;

namespace Screens
{
    /// Shows a number as a picture: the sprite of its collection named with
    /// the number's decimal text. A number without a sprite is reported by
    /// the sprite kit, and the picture stays as it was.
    public class NumberSprite : MonoBehaviour
    {
        public Pix2dBaseSprite sprite;

        void Awake()
        {
            if (sprite == null)
                sprite = GetComponent<Pix2dBaseSprite>();
        }

        public void Show(int value)
        {
            if (sprite == null)
            {
                Debug.LogError("NumberSprite: no sprite to show " + value + " on " + name);
                return;
            }
            sprite.SetSprite(value.ToString(CultureInfo.InvariantCulture));
        }
    }
}
