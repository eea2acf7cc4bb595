using System.Globalization;
using VeltoEngine;

namespace Misc
{
    /// Shows the screen's width in pixels.
    public class ScreenWidthLabel : MonoBehaviour
    {
        public Pix2dTextMesh label;
        public float share = 0.5f;
        public float margin;

        void Start()
        {
            label = GetComponent<Pix2dTextMesh>();
            label.text = Screen.width.ToString(CultureInfo.InvariantCulture);
        }
    }
}
