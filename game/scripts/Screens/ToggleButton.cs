using Signals;
using VeltoEngine;

namespace Screens
{
    /// An on/off button. A press flips it and sends Changed with the state;
    /// when it is not interactable the state stays, and Changed still comes
    /// with the unchanged state.
    public class ToggleButton : TouchTarget
    {
        public Component onMarker;
        public Component offMarker;
        public readonly Signal Changed = new Signal(typeof(bool));
        Collider2D companion;
        public bool isOn;
        public bool interactable = true;

        protected override void Start()
        {
            base.Start();
            Pressed.AddListener(gameObject, nameof(OnPressed));
            companion = GetComponent<Collider2D>();
        }

        public void OnPressed()
        {
            if (isOn)
                SetOff();
            else
                SetOn();
            Changed.Send(isOn);
        }

        public void SetOn() { Show(true); }

        public void SetOff() { Show(false); }

        void Show(bool on)
        {
            if (!interactable)
                return;
            ButtonLook.Show(onMarker, on);
            ButtonLook.Show(offMarker, !on);
            isOn = on;
        }

        public void SetInteractable(bool value)
        {
            interactable = value;
            ButtonLook.SetEnabled(companion, value);
            if (value)
                SetOff();
            else
            {
                ButtonLook.Show(onMarker, false);
                ButtonLook.Show(offMarker, false);
            }
        }
    }
}
