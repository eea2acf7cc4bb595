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

        void Start() { Button.Selected.AddListener(gameObject, nameof(OnSelected)); }

        public void OnSelected() { Selected.Send(itemClass); }

        public void Deselect() { Button.Deselect(); }

        public VornSkinItemClass ItemClass() { return itemClass; }
    }
}
