using System.Collections.Generic;
using System.Globalization;
using Catalogue;
using Enums;
using Levels;
using VeltoEngine;

namespace Profile
{
    /// The profile being played. Making a StateModel makes its profile
    /// current; the static operations act on it, and those that change it
    /// save at once (but Equip without the flag, ApplySelection without
    /// buying and IncrementCounter).
    public class StateModel
    {
        public static StateModel Current;
        public PlayerObj Player;

        public StateModel(PlayerObj player)
        {
            Player = player;
            Current = this;
        }

        public static bool HasCurrent { get { return Current != null; } }

        static PlayerObj P { get { return Current.Player; } }

        public static int GetId() { return P.Id; }
        public static void SetId(int id) { P.Id = id; }
        public static string GetName() { return P.Name; }
        public static string GetSecondName() { return P.SecondName; }
        public static int GetNumber() { return P.Number; }
        public static List<VornSkinItem> GetEquippedItems() { return P.EquippedItems; }
        public static List<VornSkinItem> GetOwnedItems() { return P.OwnedItems; }
        public static Dictionary<VornSkinItemClass, Color> GetClassColours() { return P.ClassColours; }
        public static Color GetColour8() { return P.Colour8; }
        public static Color GetColour10() { return P.Colour10; }
        public static Color GetColour17() { return P.Colour17; }
        public static Color GetColour18() { return P.Colour18; }
        public static List<string> GetCollectedCoins() { return P.CollectedCoins; }
        public static int GetProgress() { return P.Progress; }
        public static float GetCoins() { return P.Coins; }

        public static void SetProgress(int value)
        {
            P.Progress = value;
            P.Save();
        }

        public static void AddCoins(int amount)
        {
            P.Coins += amount;
            P.Save();
        }

        public static bool IsOwned(VornSkinItem item)
        {
            return P.OwnedItems.Contains(item);
        }

        /// Wears the item in place of the worn item of its class; nothing
        /// when no worn item has that class.
        public static void Equip(VornSkinItem item, bool save)
        {
            VornSkinItemClass itemClass = CatalogueItems.GetItemClass(item);
            List<VornSkinItem> worn = P.EquippedItems;
            for (int i = 0; i < worn.Count; i++)
                if (CatalogueItems.GetItemClass(worn[i]) == itemClass)
                    worn[i] = item;
            if (save)
                P.Save();
        }

        public static void ApplySelection(List<VornSkinItem> items, int price, bool buy)
        {
            foreach (VornSkinItem item in items)
            {
                Equip(item, false);
                if (buy && !IsOwned(item))
                    P.OwnedItems.Add(item);
            }
            if (buy)
            {
                P.Coins -= price;
                P.Save();
            }
        }

        public static float GetBestTime(int mountain)
        {
            return HasCurrent ? P.GetBestTime(mountain) : 0f;
        }

        /// Stores the time when it beats the best (rounded to hundredths) or there is none.
        public static bool SubmitBestTime(int mountain, float time)
        {
            float best = P.GetBestTime(mountain);
            if (time < best || best == 0f)
            {
                P.SetBestTime(mountain, time);
                return true;
            }
            return false;
        }

        /// World, mountain and coin number as one text, "0113".
        public static string CoinKey(float coin)
        {
            return LevelOrder.CurrentWorld.ToString(CultureInfo.InvariantCulture) +
                   LevelOrder.CurrentMountain.ToString(CultureInfo.InvariantCulture) +
                   coin.ToString(CultureInfo.InvariantCulture);
        }

        public static bool HasCollectedCoin(float coin)
        {
            return P.CollectedCoins.Contains(CoinKey(coin));
        }

        public static void CollectCoins(List<float> coins)
        {
            foreach (float coin in coins)
            {
                string key = CoinKey(coin);
                if (!P.CollectedCoins.Contains(key))
                {
                    P.CollectedCoins.Add(key);
                    P.Coins += 1;
                }
            }
            P.Save();
        }

        public static void IncrementCounter(int kind) { P.IncrementCounter(kind); }
        public static float GetCounter(int kind) { return P.GetCounter(kind); }

        public static float CountersTotal()
        {
            return GetCounter(1) + GetCounter(2) + GetCounter(0);
        }

        public static void Save() { P.Save(); }
    }
}
