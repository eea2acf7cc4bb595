using VeltoEngine;

namespace Screens
{
    /// Opens a panel of two text fields and keeps the keyboard the focused
    /// field opened; the panel hides once that keyboard is done or gone.
    public class NameEntryPanel : MonoBehaviour
    {
        public Pix2dUITextInput[] inputs = new Pix2dUITextInput[0];
        public MenuButton firstButton;
        public MenuButton secondButton;
        public MenuButton panel;
        TouchScreenKeyboard keyboard;

        void Start()
        {
            if (firstButton != null)
                firstButton.Clicked.AddListener(gameObject, nameof(EditFirst));
            if (secondButton != null)
                secondButton.Clicked.AddListener(gameObject, nameof(EditSecond));
            if (panel != null)
                panel.Clicked.AddListener(gameObject, nameof(Open));
        }

        public void EditFirst() { Edit(0, 1); }

        public void EditSecond() { Edit(1, 0); }

        void Edit(int focused, int other)
        {
            if (inputs.Length < 2)
                return;
            inputs[focused].SetFocus(true);
            inputs[other].SetFocus(false);
            keyboard = inputs[focused].Keyboard;
            ShowPanel(true);
        }

        public void Open()
        {
            if (inputs.Length < 1)
                return;
            inputs[0].SetFocus(true);
            ShowPanel(true);
        }

        public void Close()
        {
            foreach (Pix2dUITextInput input in inputs)
            {
                input.SetFocus(false);
                if (input.Keyboard != null)
                {
                    input.Keyboard.active = false;
                    input.Keyboard = null;
                }
            }
            if (keyboard != null && !keyboard.done)
            {
                keyboard.active = false;
                keyboard = null;
            }
            ShowPanel(false);
        }

        public void UnfocusAll()
        {
            Debug.Log(Literals.InputsUnfocused);
            foreach (Pix2dUITextInput input in inputs)
                input.SetFocus(false);
        }

        public bool IsShown() { return panel != null && panel.gameObject.activeSelf; }

        void ShowPanel(bool shown)
        {
            if (panel != null)
                panel.gameObject.SetActive(shown);
        }

        void Update()
        {
            if (keyboard != null && (keyboard.done || !keyboard.active) && IsShown())
                ShowPanel(false);
        }
    }
}
