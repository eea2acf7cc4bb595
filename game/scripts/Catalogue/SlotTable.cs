using System.Collections.Generic;
using Enums;

namespace Catalogue
{
    /// The rider rig's slot table: which slots each skin class dresses and
    /// what each slot shows per item. Slot "slot-C-K" is slot K of class C;
    /// a slot another class shares keeps its owner's name. Attachment
    /// "att-C-K-I" is what slot K of class C shows for item I; slots that
    /// show the same picture as a neighbour name the neighbour's.
    static class SlotTable
    {
        /// Classes in the order the table adds them.
        public static readonly int[] ClassOrder = { 8, 17, 18, 10, 0, 1, 2, 3, 4, 5, 6, 19, 12, 13, 15, 16 };

        public static string SlotName(int itemClass, int slot)
        {
            return "slot-" + itemClass + "-" + slot;
        }

        static string Attachment(int itemClass, int slot, int item)
        {
            return "att-" + itemClass + "-" + slot + "-" + item;
        }

        static List<int> Items(params int[] ranges)
        {
            List<int> items = new List<int>();
            for (int i = 0; i < ranges.Length; i += 2)
                for (int item = ranges[i]; item <= ranges[i + 1]; item++)
                    items.Add(item);
            return items;
        }

        delegate string Shows(int slot, int item);

        public static void Build(CatalogueItems catalogue)
        {
            foreach (int itemClass in ClassOrder)
                BuildClass(catalogue, itemClass);
        }

        static void ColourSlots(CatalogueItems catalogue, int itemClass, int count, System.Func<int, string> name)
        {
            for (int slot = 1; slot <= count; slot++)
                catalogue.AddSlot((VornSkinItemClass)itemClass, name(slot));
        }

        static void Dressed(CatalogueItems catalogue, int itemClass, string[] slotNames, List<int> items, Shows shows)
        {
            for (int slot = 1; slot <= slotNames.Length; slot++)
            {
                SkinSlot skinSlot = catalogue.AddSlot((VornSkinItemClass)itemClass, slotNames[slot - 1]);
                foreach (int item in items)
                    skinSlot.AddAttachment((VornSkinItem)item, shows(slot, item) ?? SkinSlot.NoAttachment);
            }
        }

        static string[] OwnNames(int itemClass, int count)
        {
            string[] names = new string[count];
            for (int slot = 1; slot <= count; slot++)
                names[slot - 1] = SlotName(itemClass, slot);
            return names;
        }

        static bool In(int item, int first, int last)
        {
            return item >= first && item <= last;
        }

        static void BuildClass(CatalogueItems catalogue, int c)
        {
            switch (c)
            {
                case 8:
                    ColourSlots(catalogue, c, 16, k => k == 3 ? SlotName(2, 1) : SlotName(c, k));
                    break;
                case 17:
                    ColourSlots(catalogue, c, 35, k => SlotName(c, k));
                    break;
                case 18:
                    ColourSlots(catalogue, c, 6, k => SlotName(c, k));
                    break;
                case 10:
                    catalogue.AddSlot(VornSkinItemClass.Class10, SlotName(0, 1));
                    catalogue.AddSlot(VornSkinItemClass.Class10, SlotName(1, 2));
                    catalogue.AddSlot(VornSkinItemClass.Class10, SlotName(3, 1));
                    break;
                case 0:
                    Dressed(catalogue, c, OwnNames(c, 2), Items(0, 9, 141, 153, 98, 124), (k, item) =>
                        (k == 1) == !In(item, 98, 124) ? Attachment(c, k, item) : null);
                    break;
                case 1:
                    Dressed(catalogue, c, OwnNames(c, 2), Items(10, 19, 165, 175), (k, item) => Attachment(c, k, item));
                    break;
                case 2:
                    Dressed(catalogue, c, OwnNames(c, 1), Items(20, 29, 154, 164), (k, item) => Attachment(c, k, item));
                    break;
                case 3:
                    Dressed(catalogue, c, OwnNames(c, 2), Items(30, 37, 198, 199), (k, item) =>
                        (k == 1) == In(item, 30, 37) ? Attachment(c, k, item) : null);
                    break;
                case 4:
                    // Slots 1-2 and 3-4 show one picture each; 129 and 130 show nothing there.
                    Dressed(catalogue, c, OwnNames(c, 5), Items(38, 47, 125, 134), (k, item) =>
                        k == 5 ? Attachment(c, k, item)
                               : In(item, 129, 130) ? null : Attachment(c, k <= 2 ? 1 : 3, item));
                    break;
                case 5:
                    Dressed(catalogue, c, OwnNames(c, 5), Items(48, 57, 135, 140), (k, item) =>
                        Attachment(c, k == 1 ? 1 : k <= 3 ? 2 : 4, item));
                    break;
                case 6:
                    Dressed(catalogue, c, OwnNames(c, 5), Items(58, 67), (k, item) =>
                        Attachment(c, k <= 2 ? 1 : k <= 4 ? 3 : 5, item));
                    break;
                case 19:
                    {
                        string[] names = new string[14];
                        names[0] = SlotName(17, 33);
                        names[1] = SlotName(17, 1);
                        names[2] = SlotName(17, 34);
                        for (int k = 4; k <= 14; k++)
                            names[k - 1] = SlotName(17, k + 1);
                        Dressed(catalogue, c, names, Items(71, 73), (k, item) => Attachment(c, k, item));
                        break;
                    }
                case 12:
                    Dressed(catalogue, c, new[] { SlotName(18, 5), SlotName(18, 6) }, Items(74, 79, 178, 184),
                            (k, item) => Attachment(c, k, item));
                    break;
                case 13:
                    Dressed(catalogue, c, OwnNames(c, 1), Items(80, 85, 185, 197), (k, item) => Attachment(c, k, item));
                    break;
                case 15:
                    Dressed(catalogue, c, OwnNames(c, 1), Items(86, 91, 176, 177), (k, item) => Attachment(c, k, item));
                    break;
                case 16:
                    Dressed(catalogue, c, OwnNames(c, 1), Items(92, 97), (k, item) => Attachment(c, k, item));
                    break;
            }
        }
    }
}
