using Enums;
using Signals;
using VeltoEngine;

namespace Screens
{
    /// The skin class tabs among its children as a radio group: the chosen
    /// class goes out on Changed, the other classes' tabs switch off.
    public class SkinClassTabs : MonoBehaviour
    {
        public SkinClassTab[] tabs;
        public readonly Signal Changed = new Signal(typeof(VornSkinItemClass));
        public VornSkinItemClass selectedClass;

        void Start()
        {
            tabs = GetComponentsInChildren<SkinClassTab>();
            foreach (SkinClassTab tab in tabs)
                tab.Selected.AddListener(gameObject, nameof(OnTabSelected));
            SelectInitial();
        }

        public void SelectInitial()
        {
            foreach (SkinClassTab tab in tabs)
                if (tab.itemClass == selectedClass)
                    tab.GetComponent<SelectButton>().Select();
            OnTabSelected(selectedClass);
        }

        public void OnTabSelected(VornSkinItemClass chosen)
        {
            foreach (SkinClassTab tab in tabs)
                if (tab.itemClass != chosen)
                    tab.Deselect();
            Changed.Send(chosen);
        }
    }
}
