using System.Collections.Generic;
using Enums;
using VeltoEngine;

namespace Catalogue
{
    /// The rider's look: the slot table (built once by EnsureLoaded), the
    /// products per class and the named entries the configuration loaders
    /// give it. Lookups by item walk the products in class order and stop
    /// at the first match; unknown items get fixed defaults.
    public class CatalogueItems
    {
        public static CatalogueItems Instance;
        public static Dictionary<VornSkinItemClass, List<SkinSlot>> Slots =
            new Dictionary<VornSkinItemClass, List<SkinSlot>>();
        public static Dictionary<VornSkinItemClass, List<Product>> Products =
            new Dictionary<VornSkinItemClass, List<Product>>();
        public static Dictionary<string, CatalogueEntry> Entries = new Dictionary<string, CatalogueEntry>();

        public static void EnsureLoaded(CatalogueItems catalogue)
        {
            if (Instance != null)
                return;
            Instance = catalogue;
            SlotTable.Build(catalogue);
        }

        public SkinSlot AddSlot(VornSkinItemClass itemClass, string name)
        {
            List<SkinSlot> slots;
            if (!Slots.TryGetValue(itemClass, out slots))
            {
                slots = new List<SkinSlot>();
                Slots.Add(itemClass, slots);
            }
            SkinSlot slot = new SkinSlot(name);
            slots.Add(slot);
            return slot;
        }

        public static void AddProduct(Product product)
        {
            List<Product> products;
            if (!Products.TryGetValue(product.ItemClass, out products))
            {
                products = new List<Product>();
                Products.Add(product.ItemClass, products);
            }
            products.Add(product);
        }

        /// The first entry of a name stays; a repeated one is logged and left
        /// out, so one repeat does not stop the loader halfway.
        public static void AddEntry(CatalogueEntry entry)
        {
            if (Entries.ContainsKey(entry.Name))
            {
                Debug.LogWarning(Literals.RepeatedEntry + entry.Name + Literals.RepeatedEntryAfter);
                return;
            }
            Entries.Add(entry.Name, entry);
        }

        /// Empties the products (the services reload them).
        public static void ClearProducts()
        {
            Products.Clear();
        }

        /// Raises the key-not-found error for a class without slots.
        public static List<SkinSlot> GetSlots(VornSkinItemClass itemClass)
        {
            return Slots[itemClass];
        }

        static Product First(VornSkinItem item)
        {
            foreach (KeyValuePair<VornSkinItemClass, List<Product>> products in Products)
                foreach (Product product in products.Value)
                    if (product.Item == item)
                        return product;
            return null;
        }

        /// Class 1, with a log line, when no product names the item.
        public static VornSkinItemClass GetItemClass(VornSkinItem item)
        {
            Product product = First(item);
            if (product != null)
                return product.ItemClass;
            Debug.Log(Literals.NoClassForItem);
            return VornSkinItemClass.Class01;
        }

        public static Product FindProduct(VornSkinItem item)
        {
            Product product = First(item);
            if (product == null)
                Debug.Log(Literals.NoProductForItem + item);
            return product;
        }

        public static string GetItemKey(VornSkinItem item)
        {
            Product product = First(item);
            return product != null ? product.Key : Literals.DefaultKey;
        }

        public static int GetItemValue(VornSkinItem item)
        {
            Product product = First(item);
            return product != null ? product.Value : 0;
        }

        /// Up to limit items of the class (at least one when it has any);
        /// a class with no product list raises the key-not-found error.
        public static List<VornSkinItem> GetItemsOfClass(VornSkinItemClass itemClass, int limit)
        {
            List<VornSkinItem> items = new List<VornSkinItem>();
            foreach (Product product in Products[itemClass])
            {
                items.Add(product.Item);
                if (items.Count >= limit)
                    return items;
            }
            return items;
        }

        public static int IndexInClass(VornSkinItem item)
        {
            foreach (KeyValuePair<VornSkinItemClass, List<Product>> products in Products)
                for (int i = 0; i < products.Value.Count; i++)
                    if (products.Value[i].Item == item)
                        return i;
            return 0;
        }

        public static List<VornSkinItem> FirstItems()
        {
            List<VornSkinItem> items = new List<VornSkinItem>();
            foreach (KeyValuePair<VornSkinItemClass, List<Product>> products in Products)
                if (products.Value.Count > 0)
                    items.Add(products.Value[0].Item);
            return items;
        }

        public static string[] EntryNames()
        {
            string[] names = new string[Entries.Count];
            Entries.Keys.CopyTo(names, 0);
            return names;
        }
    }
}
