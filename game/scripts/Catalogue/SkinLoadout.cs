using System.Collections.Generic;
using Enums;
using Signals;
using VeltoEngine;

namespace Catalogue
{
    /// The items the player has picked per class and the items shown (the
    /// picks, possibly overlaid by items being tried); Changed tells the
    /// screens after each change.
    public class SkinLoadout
    {
        public static Dictionary<VornSkinItemClass, VornSkinItem> Picked =
            new Dictionary<VornSkinItemClass, VornSkinItem>();
        public static Dictionary<VornSkinItemClass, VornSkinItem> Shown =
            new Dictionary<VornSkinItemClass, VornSkinItem>();
        public static readonly Signal Changed = new Signal(typeof(Dictionary<VornSkinItemClass, VornSkinItem>));

        static SkinLoadout s_Instance;

        public SkinLoadout()
        {
            if (s_Instance == null)
                s_Instance = this;
        }

        public static SkinLoadout Instance
        {
            get
            {
                if (s_Instance == null)
                    new SkinLoadout();
                return s_Instance;
            }
        }

        public void SetDefaults(List<VornSkinItem> items)
        {
            Debug.Log(Literals.DefaultsSet);
            foreach (VornSkinItem item in items)
                Picked[CatalogueItems.GetItemClass(item)] = item;
            ShowPicked();
            Changed.Send(Shown);
        }

        public void Equip(VornSkinItem item)
        {
            Picked[CatalogueItems.GetItemClass(item)] = item;
        }

        public void EquipAndNotify(VornSkinItem item)
        {
            Equip(item);
            Changed.Send(Picked);
        }

        public VornSkinItem GetPicked(VornSkinItemClass itemClass)
        {
            return Picked[itemClass];
        }

        public List<VornSkinItem> GetPickedItems()
        {
            return new List<VornSkinItem>(Picked.Values);
        }

        /// Shows the picks with the given items tried on over them.
        public void Apply(List<VornSkinItem> items)
        {
            ShowPicked();
            foreach (VornSkinItem item in items)
                Shown[CatalogueItems.GetItemClass(item)] = item;
            Changed.Send(Shown);
        }

        public bool IsShownItem(VornSkinItem item)
        {
            return Shown.ContainsValue(item);
        }

        public int IndexOfShown(VornSkinItemClass itemClass)
        {
            VornSkinItem item;
            if (!Shown.TryGetValue(itemClass, out item))
                return 0;
            int index = CatalogueItems.GetItemsOfClass(itemClass, 9999).IndexOf(item);
            return index < 0 ? 0 : index;
        }

        public Dictionary<VornSkinItemClass, VornSkinItem> GetShown()
        {
            return Shown;
        }

        static void ShowPicked()
        {
            Shown.Clear();
            foreach (KeyValuePair<VornSkinItemClass, VornSkinItem> pick in Picked)
                Shown[pick.Key] = pick.Value;
        }
    }
}
