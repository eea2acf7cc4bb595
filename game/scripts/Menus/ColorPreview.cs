using Util;
using VeltoEngine;

namespace Menus
{
    /// Shows the picked colour, at start and after every change.
    public class ColorPreview : MonoBehaviour
    {
        public Color color;

        public void ShowColor(HSBColor c)
        {
            color = HSBColor.ToColor(c);
        }

        public void ShowAppliedColor(HSBColor c)
        {
            ShowColor(c);
        }
    }
}
