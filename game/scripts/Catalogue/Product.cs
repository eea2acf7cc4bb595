using Enums;

namespace Catalogue
{
    /// A sellable skin item: its key, item, class and price in coins.
    public class Product
    {
        public string Key;
        public VornSkinItem Item;
        public VornSkinItemClass ItemClass;
        public int Value;

        public Product(VornSkinItemClass itemClass, VornSkinItem item, string key, int value)
        {
            ItemClass = itemClass;
            Item = item;
            Key = key;
            Value = value;
        }

        public string GetKey() { return Key; }
        public VornSkinItem GetItem() { return Item; }
        public VornSkinItemClass GetItemClass() { return ItemClass; }
        public int GetValue() { return Value; }
    }
}
