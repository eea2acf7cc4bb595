using VeltoEngine;

namespace Menus
{
    /// The seam to the sprite kit's scrollable area: shortens the measured
    /// content length of the area on a game object. Empty until the kit's
    /// scrollable area lands (the Sprite toolkit UI issue fills this call).
    static class ScrollAreaSeam
    {
        public static void ShortenContent(GameObject area, float by)
        {
        }
    }
}
