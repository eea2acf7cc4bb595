using VeltoEngine;

namespace Hud
{
    /// The seam to the sprite kit's text mesh: sets the text shown by the
    /// text mesh on a game object. Empty until the kit's text mesh lands
    /// (Sprite toolkit II fills this call), so labels show nothing meanwhile.
    static class TextMeshSeam
    {
        public static void SetText(GameObject holder, string text)
        {
        }
    }
}
