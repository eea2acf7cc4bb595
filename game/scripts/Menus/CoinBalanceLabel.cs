using Profile;
using VeltoEngine;

namespace Menus
{
    /// The profile's coin balance, rewritten when it changes.
    public class CoinBalanceLabel : MonoBehaviour
    {
        public Pix2dTextMesh label;
        public float shown;

        void Start()
        {
            if (StateModel.HasCurrent)
                label.text = FormatCoins(StateModel.GetCoins());
        }

        void Update()
        {
            if (!StateModel.HasCurrent || StateModel.GetCoins() == shown)
                return;
            shown = StateModel.GetCoins();
            label.text = FormatCoins(shown);
        }

        /// A separator after the thousands of a 4- to 6-character text.
        public static string FormatCoins(float value)
        {
            string text = value.ToString(System.Globalization.CultureInfo.InvariantCulture);
            int length = text.Length;
            if (length >= 4 && length <= 6)
                return text.Insert(length - 3, Literals.ThousandsSeparator);
            return text;
        }
    }
}
