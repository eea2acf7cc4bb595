using Util;
using VeltoEngine;

namespace Menus
{
    /// The picker's square: saturation across, brightness up, in the pure
    /// hue of the colour.
    public class SaturationBrightnessSquare : MonoBehaviour
    {
        public Material material;

        public void ShowColor(HSBColor c)
        {
            material.SetColor(PickerMessages.ColourProperty, HSBColor.ToColor(c.h, 1f, 1f, 1f));
            SendMessage(PickerMessages.SetHandlePosition, new Vector3(c.s, c.b, 0f), SendMessageOptions.RequireReceiver);
        }

        public void ReportSaturationBrightness(float x, float y)
        {
            Transform parent = transform.parent;
            (parent != null ? (Component)parent : this).BroadcastMessage(PickerMessages.SetSaturationBrightness,
                                                                          new Vector2(x, y),
                                                                          SendMessageOptions.RequireReceiver);
        }

        public void ShowHue(float h)
        {
            material.SetColor(PickerMessages.ColourProperty, HSBColor.ToColor(h, 1f, 1f, 1f));
        }
    }
}
