using Util;
using VeltoEngine;

namespace Menus
{
    /// The picker's hue strip.
    public class HueSlider : MonoBehaviour
    {
        public void ShowColor(HSBColor c)
        {
            SendMessage(PickerMessages.SetHandlePosition, new Vector3(c.h, 0f, 0f), SendMessageOptions.RequireReceiver);
        }

        public void ReportHue(float h)
        {
            Transform parent = transform.parent;
            (parent != null ? (Component)parent : this).BroadcastMessage(PickerMessages.SetHue, h,
                                                                          SendMessageOptions.RequireReceiver);
        }
    }
}
