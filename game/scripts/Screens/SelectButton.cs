using Enums;
using Signals;
using Sound;
using Touches;
using VeltoEngine;

namespace Screens
{
    /// A radio-style button: selecting one deselects every other (but those
    /// that keep their selection). With listen while busy it also reacts to
    /// presses the busy overlay routes.
    public class SelectButton : MonoBehaviour
    {
        public Component onMarker;
        public Pix2dBaseSprite offSprite;
        public readonly Signal Selected = new Signal();
        Collider2D companion;
        public bool selected;
        public bool interactable = true;
        public bool keepSelection;
        public bool listenWhileBusy;

        public static readonly Signal AnySelected = new Signal(typeof(SelectButton));
        public static readonly Color DisabledColour = new Color(0.45f, 0.45f, 0.45f, 1f);
        public static readonly Color EnabledColour = new Color(1f, 1f, 1f, 1f);

        void Start()
        {
            companion = GetComponent<Collider2D>();
            Register();
        }

        void Register()
        {
            TouchInput.BeganOnObject.AddListener(gameObject, nameof(OnObjectPressed));
            AnySelected.AddListener(gameObject, nameof(OnOtherSelected));
            if (listenWhileBusy)
                TouchInput.BeganOnObjectRouted.AddListener(gameObject, nameof(OnObjectPressed));
        }

        void Unregister()
        {
            TouchInput.BeganOnObject.RemoveListener(gameObject, nameof(OnObjectPressed));
            AnySelected.RemoveListener(gameObject, nameof(OnOtherSelected));
            TouchInput.BeganOnObjectRouted.RemoveListener(gameObject, nameof(OnObjectPressed));
        }

        public void OnObjectPressed(int id)
        {
            if (id == gameObject.GetInstanceID() && !selected && interactable)
            {
                Select();
                SoundManager.PlayOneShot(SoundId.Effect02, 1f, false);
            }
        }

        public void OnOtherSelected(SelectButton button)
        {
            if (button.GetInstanceID() != GetInstanceID() && !keepSelection)
                Deselect();
        }

        public void Select()
        {
            selected = true;
            ButtonLook.Show(onMarker, true);
            ButtonLook.Show(offSprite, false);
            AnySelected.Send(this);
            Selected.Send();
        }

        public void Deselect()
        {
            selected = false;
            ButtonLook.Show(onMarker, false);
            ButtonLook.Show(offSprite, true);
        }

        public void SetKeepSelection(bool keep) { keepSelection = keep; }

        public void SetInteractable(bool value)
        {
            interactable = value;
            if (value)
            {
                ButtonLook.SetEnabled(companion, true);
                Deselect();
            }
            else
            {
                ButtonLook.SetEnabled(companion, false);
                ButtonLook.Show(onMarker, false);
                ButtonLook.Show(offSprite, false);
            }
        }

        public void Activate()
        {
            ButtonLook.SetEnabled(companion, true);
            Unregister();
            Register();
            if (offSprite != null)
                offSprite.color = EnabledColour;
        }

        public void Deactivate()
        {
            ButtonLook.SetEnabled(companion, false);
            Unregister();
            if (offSprite != null)
                offSprite.color = DisabledColour;
        }
    }
}
