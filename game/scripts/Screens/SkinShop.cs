using System.Collections.Generic;
using Catalogue;
using Enums;
using Signals;
using VeltoEngine;

namespace Screens
{
    /// Placeholder, filled by The game V (the skin shop screen): only its
    /// six signals, which the achievement and analytics services hear.
    public class SkinShop : MonoBehaviour
    {
        public static readonly Signal classChanged = new Signal(typeof(VornSkinItemClass));
        public static readonly Signal itemShown = new Signal(typeof(VornSkinItem));
        public static readonly Signal productBought = new Signal(typeof(Product));
        public static readonly Signal newlyEquipped = new Signal(typeof(VornSkinItem));
        public static readonly Signal shopChanged = new Signal(typeof(List<VornSkinItem>));
        public static readonly Signal cartTotalChanged = new Signal(typeof(int));
    }
}
