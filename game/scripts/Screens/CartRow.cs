using Enums;
using Signals;
using VeltoEngine;

namespace Screens
{
    /// One cart entry: price, the key's first part as the name (cut to
    /// the row's room), and a button that takes the item out.
    public class CartRow : MonoBehaviour
    {
        public MenuButton removeButton;
        public Pix2dTextMesh priceText;
        public Pix2dTextMesh nameText;
        public readonly Signal removed = new Signal(typeof(VornSkinItem));
        VornSkinItem item;

        public VornSkinItem Item { get { return item; } set { item = value; } }

        /// The name is the key up to and with its first name mark; empty without one.
        public static string NameOf(string key)
        {
            int at = key.IndexOf(Literals.CartNameMark);
            return at < 0 ? string.Empty : key.Substring(0, at + 1);
        }

        public void Setup(int price, string key)
        {
            priceText.text = price.ToString(System.Globalization.CultureInfo.InvariantCulture);
            View.TextFit.Show(nameText, NameOf(key));
            if (removeButton != null)
            {
                removeButton.Clicked.Clear();
                removeButton.Clicked.AddListener(gameObject, nameof(OnRemove));
            }
        }

        public void OnRemove() { removed.Send(item); }
    }
}
