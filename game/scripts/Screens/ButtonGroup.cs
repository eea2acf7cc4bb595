using VeltoEngine;

namespace Screens
{
    /// A screen's buttons, the menu buttons among its children: switched on
    /// or off together (a popup over the screen switches them off; select
    /// buttons are left alone, since switching one on clears its choice).
    /// It also keeps the row height of a list beside them.
    public class ButtonGroup : MonoBehaviour
    {
        public float rowHeight;
        public bool buttonsOn = true;

        public void SetButtonsOn(bool on)
        {
            buttonsOn = on;
            foreach (MenuButton button in GetComponentsInChildren<MenuButton>(true))
                button.SetInteractable(on);
        }

        public void SetRowHeight(float height) { rowHeight = height; }
    }
}
