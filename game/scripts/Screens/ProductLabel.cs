using VeltoEngine;

namespace Screens
{
    /// A product's key, without its leading part, and its value.
    public class ProductLabel : MonoBehaviour
    {
        public Pix2dTextMesh keyText;
        public Pix2dTextMesh valueText;

        public static string ShownKey(string key)
        {
            // The separator of mountain and medal in ghost names.
            int at = key.IndexOf(Services.Literals.GhostNameSeparator);
            return at < 0 ? key : key.Substring(at + 1);
        }

        public void Show(int value, string key)
        {
            keyText.text = ShownKey(key);
            valueText.text = value.ToString(System.Globalization.CultureInfo.InvariantCulture);
        }
    }
}
