using Signals;
using Util;
using VeltoEngine;

namespace Menus
{
    /// Owns the picked colour: the hue slider and the saturation-brightness
    /// square report into it, and every change recolours the material, the
    /// preview and the listeners of ColorChanged.
    public class ColorPicker : MonoBehaviour
    {
        public HSBColor current;
        public static readonly Signal ColorChanged = new Signal(typeof(Color));

        void Start()
        {
            current = HSBColor.FromColor(GetComponent<Renderer>().sharedMaterial.GetColor(PickerMessages.ColourProperty));
            Broadcast(PickerMessages.ShowColor, SendMessageOptions.RequireReceiver);
        }

        public void Apply()
        {
            Color colour = HSBColor.ToColor(current);
            GetComponent<Renderer>().sharedMaterial.SetColor(PickerMessages.ColourProperty, colour);
            Broadcast(PickerMessages.ShowAppliedColor, SendMessageOptions.DontRequireReceiver);
            ColorChanged.Send(colour);
        }

        void Broadcast(string message, SendMessageOptions options)
        {
            Transform parent = transform.parent;
            (parent != null ? (Component)parent : this).BroadcastMessage(message, current, options);
        }

        public void SetHue(float h)
        {
            current.h = h;
            Apply();
        }

        public void SetSaturationBrightness(Vector2 v)
        {
            current.s = v.x;
            current.b = v.y;
            Apply();
        }
    }
}
