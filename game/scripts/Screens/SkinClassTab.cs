using Enums;
using Signals;
using VeltoEngine;

namespace Screens
{
    /// One tab of a row of skin class tabs: pressing it announces its class.
    public class SkinClassTab : MonoBehaviour
    {
        public SelectButton button;
        public readonly Signal Selected = new Signal(typeof(VornSkinItemClass));
        public VornSkinItemClass itemClass;

        /// Found on first use too: the group may start before its tabs.
        SelectButton Button
        {
            get
            {
                if (button == null)
                    button = GetComponent<SelectButton>();
                return button;
            }
        }

        /// Listens as soon as it wakes: a screen may select the tab in the
        /// frame that shows its page, before the tab's first frame.
        void Awake() { Button.Selected.AddListener(gameObject, nameof(OnSelected)); }

        public void OnSelected() { Selected.Send(itemClass); }

        public void Deselect() { Button.Deselect(); }

        public VornSkinItemClass ItemClass() { return itemClass; }
    }
}
