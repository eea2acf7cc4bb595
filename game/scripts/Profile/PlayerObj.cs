using System.Collections.Generic;
using System.Globalization;
using Enums;
using Json;
using Names;
using VeltoEngine;

namespace Profile
{
    /// One roster profile: identity, looks and colours from the roster, and
    /// the progress kept in its own save document (JSON text in the
    /// preferences under the id's decimal text). The document is read once,
    /// when the profile is made, and written by Save.
    ///
    /// A damaged save must not stop the game from loading: a key that is not
    /// a whole number is logged and skipped, the first of a repeated key
    /// wins, and a list member that is not a list reads as empty.
    public class PlayerObj
    {
        public string Name;
        public string SecondName;
        public List<VornSkinItem> EquippedItems;
        public List<VornSkinItem> OwnedItems;
        public Dictionary<VornSkinItemClass, Color> ClassColours;
        public JSONObject SaveData;
        public List<string> CollectedCoins;
        public Dictionary<int, float> BestTimes;
        public Dictionary<int, float> Counters;
        public int Id;
        public int Number;
        public Color Colour8;
        public Color Colour10;
        public Color Colour17;
        public Color Colour18;
        public int Coins;
        public int Progress;

        public PlayerObj(int id, string name, string secondName, int number, List<VornSkinItem> equippedItems,
                         List<VornSkinItem> ownedItems, Color colour8, Color colour10, Color colour17, Color colour18)
        {
            Id = id;
            Name = name;
            SecondName = secondName;
            Number = number;
            EquippedItems = equippedItems;
            OwnedItems = ownedItems;
            Colour8 = colour8;
            Colour10 = colour10;
            Colour17 = colour17;
            Colour18 = colour18;
            ClassColours = new Dictionary<VornSkinItemClass, Color>();
            ClassColours.Add(VornSkinItemClass.Class08, colour8);
            ClassColours.Add(VornSkinItemClass.Class10, colour10);
            ClassColours.Add(VornSkinItemClass.Class17, colour17);
            ClassColours.Add(VornSkinItemClass.Class18, colour18);
            LoadLocal(id);
        }

        static string KeyOf(int id)
        {
            return id.ToString(CultureInfo.InvariantCulture);
        }

        public void LoadLocal(int id)
        {
            string stored = PlayerPrefs.GetString(KeyOf(id), "");
            if (string.IsNullOrEmpty(stored))
            {
                SaveData = new JSONObject(JSONObject.Type.Object);
                SaveData.AddField(SaveMembers.Coins, 0);
                SaveData.AddField(SaveMembers.CollectedCoins, JSONObject.EmptyArray);
                SaveData.AddField(SaveMembers.BestTimes, JSONObject.EmptyArray);
                PlayerPrefs.SetString(KeyOf(Id), SaveData.Print());
                BestTimes = new Dictionary<int, float>();
                Counters = new Dictionary<int, float>();
                CollectedCoins = new List<string>();
                Coins = 0;
                Progress = 0;
                return;
            }
            ReadSave(stored);
        }

        /// Reads a stored save document (never empty) into the profile's
        /// progress; damaged text reads as far as it is whole.
        public void ReadSave(string stored)
        {
            SaveData = new JSONObject(stored, -2, false, false);
            Ensure(SaveMembers.Progress, true);
            Ensure(SaveMembers.Coins, true);
            Ensure(SaveMembers.CollectedCoins, false);
            Ensure(SaveMembers.BestTimes, false);
            Ensure(SaveMembers.Counters, false);
            Coins = (int)SaveData[SaveMembers.Coins].number;
            Progress = (int)SaveData[SaveMembers.Progress].number;
            CollectedCoins = new List<string>();
            foreach (JSONObject coin in Children(SaveMembers.CollectedCoins))
                CollectedCoins.Add(coin.text);
            BestTimes = ReadTable(SaveMembers.BestTimes, SaveMembers.Mountain, SaveMembers.Time);
            Counters = ReadTable(SaveMembers.Counters, SaveMembers.Kind, SaveMembers.Count);
        }

        /// Adds a missing member as an empty number or array. A document that
        /// is no object at all (damaged text) is started afresh.
        void Ensure(string member, bool number)
        {
            if (!SaveData.IsObject)
                SaveData = new JSONObject(JSONObject.Type.Object);
            if (!SaveData.HasField(member))
                SaveData.AddField(member, number ? new JSONObject(0f) : JSONObject.EmptyArray);
        }

        List<JSONObject> Children(string member)
        {
            JSONObject list = SaveData[member];
            if (list.IsContainer && list.children != null)
                return list.children;
            Debug.LogWarning(Literals.MemberBefore + member + Literals.NotAList);
            return new List<JSONObject>();
        }

        Dictionary<int, float> ReadTable(string member, string keyMember, string valueMember)
        {
            Dictionary<int, float> table = new Dictionary<int, float>();
            foreach (JSONObject entry in Children(member))
            {
                JSONObject keyNode = entry.IsObject ? entry[keyMember] : null;
                JSONObject valueNode = entry.IsObject ? entry[valueMember] : null;
                int key;
                if (keyNode == null || !int.TryParse(keyNode.text, NumberStyles.AllowLeadingSign,
                                                     CultureInfo.InvariantCulture, out key))
                {
                    Debug.LogWarning(Literals.BadKeyBefore + member + Literals.BadKeyMiddle +
                                     (keyNode == null ? "" : keyNode.text) + Literals.BadKeyAfter);
                    continue;
                }
                if (table.ContainsKey(key))
                {
                    Debug.LogWarning(Literals.BadKeyBefore + member + Literals.BadKeyMiddle + keyNode.text +
                                     Literals.RepeatedKeyAfter);
                    continue;
                }
                table.Add(key, valueNode == null ? 0f : valueNode.number);
            }
            return table;
        }

        public void Save()
        {
            SaveData.SetField(SaveMembers.Coins, Coins);
            SaveData.SetField(SaveMembers.Progress, Progress);
            SaveData.RemoveField(SaveMembers.CollectedCoins);
            SaveData.RemoveField(SaveMembers.BestTimes);
            SaveData.RemoveField(SaveMembers.RemovedFirst);
            SaveData.RemoveField(SaveMembers.RemovedSecond);
            SaveData.RemoveField(SaveMembers.Counters);
            JSONObject coins = JSONObject.EmptyArray;
            foreach (string coin in CollectedCoins)
                coins.AddField(SaveMembers.CollectedCoin, coin);
            SaveData.AddField(SaveMembers.CollectedCoins, coins);
            SaveData.AddField(SaveMembers.BestTimes, Table(BestTimes, SaveMembers.Mountain, SaveMembers.Time));
            SaveData.AddField(SaveMembers.Counters, Table(Counters, SaveMembers.Kind, SaveMembers.Count));
            PlayerPrefs.SetString(KeyOf(Id), SaveData.Print());
            PlayerPrefs.Save();
        }

        static JSONObject Table(Dictionary<int, float> table, string keyMember, string valueMember)
        {
            JSONObject array = JSONObject.EmptyArray;
            foreach (KeyValuePair<int, float> entry in table)
            {
                JSONObject row = JSONObject.EmptyObject;
                row.AddField(keyMember, entry.Key.ToString(CultureInfo.InvariantCulture));
                row.AddField(valueMember, entry.Value);
                array.Add(row);
            }
            return array;
        }

        /// The best time rounded to hundredths; 0 when the mountain has none.
        public float GetBestTime(int mountain)
        {
            float time;
            if (!BestTimes.TryGetValue(mountain, out time))
                return 0f;
            return Util.Helpers.RoundTo(time, 2);
        }

        public void SetBestTime(int mountain, float time)
        {
            BestTimes[mountain] = time;
            Save();
        }

        public void IncrementCounter(int kind)
        {
            Counters[kind] = GetCounter(kind) + 1f;
        }

        public float GetCounter(int kind)
        {
            float count;
            if (!Counters.TryGetValue(kind, out count))
            {
                count = 0f;
                Counters.Add(kind, count);
            }
            return count;
        }

        public string GetName() { return Name; }
        public string GetSecondName() { return SecondName; }
        public List<VornSkinItem> GetEquippedItems() { return EquippedItems; }
        public List<VornSkinItem> GetOwnedItems() { return OwnedItems; }
        public Dictionary<VornSkinItemClass, Color> GetClassColours() { return ClassColours; }
        public List<string> GetCollectedCoins() { return CollectedCoins; }
        public int GetId() { return Id; }
        public void SetId(int id) { Id = id; }
        public int GetNumber() { return Number; }
        public Color GetColour8() { return Colour8; }
        public Color GetColour10() { return Colour10; }
        public Color GetColour17() { return Colour17; }
        public Color GetColour18() { return Colour18; }
        public int GetCoins() { return Coins; }
        public void SetCoins(int coins) { Coins = coins; }
        public int GetProgress() { return Progress; }
        public void SetProgress(int progress) { Progress = progress; }
    }
}
