using Enums;
using Signals;
using Sound;
using Touches;
using VeltoEngine;

namespace Screens
{
    /// The standard menu button: a press on it is pending until the next tap
    /// (a click on it, nothing elsewhere), a scroll or, with cancel on hold,
    /// the hold mode. While pressed it shrinks and darkens; a click plays
    /// sound 0. The companion is the button's collider. A button with looks
    /// of its own shows its pressed and disabled sprites instead of tinting
    /// its sprite (its labels still tint, so a disabled label dims with it).
    public class MenuButton : MonoBehaviour
    {
        Pix2dBaseSprite sprite;
        Collider2D companion;
        public readonly Signal Clicked = new Signal();
        bool pressed;
        Vector3 restScale;
        Vector3 pressedScale;
        /// The rest scale is the one the button has at its start: a button
        /// made while a tap is delivered hears that tap's end before then,
        /// and keeps its scale.
        bool started;
        public bool interactable = true;
        public bool cancelOnHold = true;
        public float shrink = 0.1f;
        public bool feedback = true;
        public string pressedLook = "";
        public string disabledLook = "";
        /// The sprite a look stands in for (a script may have swapped the
        /// button's own sprite before), or -1 while none shows.
        int restSprite = -1;
        bool lookPressed;

        public static readonly Color PressedColour = new Color(0.7f, 0.7f, 0.7f, 1f);
        public static readonly Color NormalColour = new Color(1f, 1f, 1f, 1f);
        public static readonly Color DisabledColour = new Color(1f, 1f, 1f, 0.6f);

        void Start()
        {
            ScrollPanel.Scrolled.AddListener(gameObject, nameof(OnScrolled));
            restScale = transform.localScale;
            pressedScale = feedback ? restScale - new Vector3(shrink, shrink, shrink) : restScale;
            started = true;
            sprite = GetComponent<Pix2dBaseSprite>();
            companion = GetComponent<Collider2D>();
            if (!interactable)
                ShowLook(disabledLook);
        }

        void OnEnable()
        {
            Unregister();
            TouchInput.BeganOnObject.AddListener(gameObject, nameof(OnObjectPressed));
            TouchInput.TouchEnded.AddListener(gameObject, nameof(OnTouchEnded));
            TouchInput.AlternateModeEntered.AddListener(gameObject, nameof(OnHoldChanged));
            TouchInput.EndedOnObject.AddListener(gameObject, nameof(OnObjectTapped));
            if (!cancelOnHold)
                TouchInput.EndedOnObjectAlternate.AddListener(gameObject, nameof(OnObjectTappedDuringHold));
        }

        void OnDisable()
        {
            Unregister();
        }

        void Unregister()
        {
            TouchInput.BeganOnObject.RemoveListener(gameObject, nameof(OnObjectPressed));
            TouchInput.TouchEnded.RemoveListener(gameObject, nameof(OnTouchEnded));
            TouchInput.AlternateModeEntered.RemoveListener(gameObject, nameof(OnHoldChanged));
            TouchInput.EndedOnObject.RemoveListener(gameObject, nameof(OnObjectTapped));
            TouchInput.EndedOnObjectAlternate.RemoveListener(gameObject, nameof(OnObjectTappedDuringHold));
        }

        public bool IsInteractable() { return interactable; }

        public void SetInteractable(bool value)
        {
            interactable = value;
            SetLit(value);
        }

        /// Shown lit or unlit, whether or not it answers taps: unlit is the
        /// disabled look where the button has one, the disabled tint where not.
        public void SetLit(bool lit)
        {
            SetTint(lit ? NormalColour : DisabledColour);
            ShowLook(lit ? "" : disabledLook);
        }

        bool HasLooks() { return pressedLook.Length > 0 || disabledLook.Length > 0; }

        /// Shows look `look` in place of the button's sprite, or its own
        /// sprite again for "".
        void ShowLook(string look)
        {
            if (sprite == null)
                sprite = GetComponent<Pix2dBaseSprite>();
            if (sprite == null || !HasLooks())
                return;
            if (look.Length == 0)
            {
                if (restSprite >= 0)
                    sprite.SetSprite(restSprite);
                restSprite = -1;
                return;
            }
            if (restSprite < 0)
                restSprite = sprite.spriteId;
            if (!sprite.SetSprite(look))
                Debug.LogError("MenuButton: " + name + " has no look " + look);
        }

        public void SetTint(Color colour)
        {
            if (!feedback)
                return;
            if (sprite == null)
                sprite = GetComponent<Pix2dBaseSprite>();
            foreach (Pix2dTextMesh text in GetComponentsInChildren<Pix2dTextMesh>())
                text.color = colour;
            foreach (Pix2dBaseSprite child in GetComponentsInChildren<Pix2dBaseSprite>())
                if (child != sprite || !HasLooks())
                    child.color = colour;
            if (sprite != null && !HasLooks())
                sprite.color = colour;
        }

        public void SetCompanionEnabled(bool enabled) { ButtonLook.SetEnabled(companion, enabled); }

        public void OnObjectPressed(int id)
        {
            if (interactable && id == gameObject.GetInstanceID())
                pressed = true;
        }

        public void OnObjectTapped(int id)
        {
            if (started)
                transform.localScale = restScale;
            if (interactable && id == gameObject.GetInstanceID() && pressed)
            {
                pressed = false;
                EndPressedLook();
                Clicked.Send();
                SoundManager.PlayOneShot(SoundId.Effect00, 1f, false);
            }
            pressed = false;
        }

        /// The pressed look goes before the click is heard: a listener may
        /// swap the button's sprite or disable it.
        void EndPressedLook()
        {
            if (!lookPressed)
                return;
            lookPressed = false;
            SetTint(NormalColour);
            ShowLook("");
        }

        public void OnObjectTappedDuringHold(int id) { OnObjectTapped(id); }

        public void OnScrolled() { pressed = false; }

        public void OnHoldChanged()
        {
            if (cancelOnHold)
                pressed = false;
        }

        /// A touch that ends off the button (the touch input reports an end
        /// only on the object the touch began on) ends its press too.
        public void OnTouchEnded()
        {
            pressed = false;
            if (started)
                transform.localScale = restScale;
        }

        /// Tints once per change of state: only the blue component is compared.
        void Update()
        {
            if (!interactable)
                return;
            if (HasLooks())
            {
                if (pressed != lookPressed)
                {
                    lookPressed = pressed;
                    SetTint(pressed ? PressedColour : NormalColour);
                    ShowLook(pressed ? pressedLook : "");
                }
                transform.localScale = pressed ? pressedScale : restScale;
                return;
            }
            float blue = sprite != null ? sprite.color.b : -1f;
            if (pressed)
            {
                if (blue != PressedColour.b)
                    SetTint(PressedColour);
                transform.localScale = pressedScale;
            }
            else
            {
                if (blue != NormalColour.b)
                    SetTint(NormalColour);
                transform.localScale = restScale;
            }
        }

        public bool IsPressed() { return pressed; }
    }
}
