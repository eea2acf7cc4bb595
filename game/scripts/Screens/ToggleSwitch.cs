using Signals;
using Touches;
using VeltoEngine;

namespace Screens
{
    /// An on/off control that flips when its object is tapped and sends its
    /// state on changed (also when set to the state it has).
    public class ToggleSwitch : MonoBehaviour
    {
        public Pix2dTextMesh label;
        public string onText;
        public string offText;
        public Component onIcon;
        public Component offIcon;
        public readonly Signal changed = new Signal(typeof(bool));
        public bool state;

        void Start()
        {
            TouchInput.EndedOnObject.AddListener(gameObject, nameof(OnObjectTapped));
        }

        public void OnObjectTapped(int id)
        {
            if (id == gameObject.GetInstanceID())
                Toggle();
        }

        public void SetState(bool on)
        {
            state = on;
            if (label != null)
                label.text = on ? onText : offText;
            ButtonLook.Show(onIcon, on);
            ButtonLook.Show(offIcon, !on);
            changed.Send(on);
        }

        public void Toggle() { SetState(!state); }
    }
}
