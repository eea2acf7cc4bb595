using System.Collections.Generic;
using Enums;
using Profile;
using Signals;

namespace Catalogue
{
    /// The shop's cart: at most one product per skin class. Every change is
    /// announced on Changed with the picked items (one list, reused).
    public class SkinSelection
    {
        public static readonly Signal Changed = new Signal(typeof(List<VornSkinItem>));

        public Dictionary<VornSkinItemClass, Product> Selection = new Dictionary<VornSkinItemClass, Product>();
        public List<VornSkinItem> Items = new List<VornSkinItem>();

        public void Select(VornSkinItem item)
        {
            Selection[CatalogueItems.GetItemClass(item)] = CatalogueItems.FindProduct(item);
            Refresh();
        }

        /// Removes whatever item of the item's class is picked.
        public void Deselect(VornSkinItem item)
        {
            Selection.Remove(CatalogueItems.GetItemClass(item));
            Refresh();
        }

        public void Clear()
        {
            Selection.Clear();
            Refresh();
        }

        public void Refresh()
        {
            GetItems();
            Changed.Send(Items);
        }

        public List<VornSkinItem> GetItems()
        {
            Items.Clear();
            foreach (KeyValuePair<VornSkinItemClass, Product> pick in Selection)
                if (pick.Value != null)
                    Items.Add(pick.Value.Item);
            return Items;
        }

        public int PriceOfUnowned()
        {
            int price = 0;
            foreach (KeyValuePair<VornSkinItemClass, Product> pick in Selection)
                if (pick.Value != null && !StateModel.IsOwned(pick.Value.Item))
                    price += pick.Value.Value;
            return price;
        }
    }
}
