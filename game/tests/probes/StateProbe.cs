using System;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using Catalogue;
using Enums;
using Levels;
using Profile;
using Signals;
using VeltoEngine;

namespace GameProbes
{
    /// The game's models without a run: the enumerations, the level order,
    /// the catalogue's slot table (slot-table.txt: class, slot, name, item,
    /// attachment) and lookups, the loadout and the shop cart, and the
    /// profile: damaged saves read from state-saves.txt (key and JSON text a
    /// line), and a profile's progress saved to the preferences for the
    /// checker to read. Answers go to state-results.txt, "name value" a line.
    public class StateProbe : MonoBehaviour
    {
        StreamWriter m_Results;

        void Put(string name, object value)
        {
            m_Results.WriteLine(name + " " + (value == null ? "null" : value.ToString()));
        }

        void Start()
        {
            using (m_Results = new StreamWriter(ProbeFiles.PathOf("state-results.txt")))
            {
                Enumerations();
                Levels();
                SlotTable();
                Lookups();
                Profiles();
                NativeEntries();
                SoundWiring();
            }
            Debug.Log("StateProbe done");
        }

        /// The rider's sound table: each pair registered, and a method of that
        /// name taking what the event carries.
        void SoundWiring()
        {
            GameObject rider = new GameObject("Sounds");
            rider.AddComponent<Rider.CharacterSounds>();
            List<string> pairs = new List<string>();
            foreach (KeyValuePair<Signal, string> pair in Rider.CharacterSounds.Wiring())
            {
                MethodInfo method = typeof(Rider.CharacterSounds).GetMethod(pair.Value);
                ParameterInfo[] parameters = method == null ? null : method.GetParameters();
                string argument = parameters == null ? "missing" : parameters.Length == 0 ? "none"
                                                                   : parameters[0].ParameterType.FullName;
                bool fits = argument == (pair.Key.argumentTypeName ?? "none");
                pairs.Add(pair.Value + ":" + fits);
            }
            Put("sound-wiring", string.Join(",", pairs.ToArray()));
        }

        /// Every method of the game's assembly bound to native code.
        void NativeEntries()
        {
            List<string> bound = new List<string>();
            const BindingFlags all = BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Static |
                                     BindingFlags.Instance | BindingFlags.DeclaredOnly;
            foreach (Type type in typeof(StateModel).Assembly.GetTypes())
                foreach (MethodInfo method in type.GetMethods(all))
                    if ((method.Attributes & MethodAttributes.PinvokeImpl) != 0)
                        bound.Add(type.Name + "." + method.Name);
            bound.Sort(StringComparer.Ordinal);
            Put("native-entries", string.Join(",", bound.ToArray()));
        }

        void Enumerations()
        {
            Put("mountains", string.Join(",", Array.ConvertAll((int[])Enum.GetValues(typeof(Mountain)), v => v.ToString())));
            foreach (Type type in new[] { typeof(Death), typeof(Medal), typeof(Mountain), typeof(World), typeof(ItemKind),
                                          typeof(PlayerFlag), typeof(SoundId), typeof(MusicKind), typeof(ZoneState),
                                          typeof(VornSkinItem), typeof(VornSkinItemClass), typeof(PrizeKind) })
            {
                List<string> members = new List<string>();
                foreach (object value in Enum.GetValues(type))
                    members.Add(Enum.GetName(type, value) + "=" + Convert.ToInt32(value));
                Put("enum-" + type.Name, string.Join(",", members.ToArray()));
            }
            Put("parse-medal", (int)(Medal)Enum.Parse(typeof(Medal), "gOLD", true));
            Put("parse-mountain", (int)(Mountain)Enum.Parse(typeof(Mountain), "MOUNTAIN24", true));
            Put("label-plain", EnumLabel.ToText(PlayerFlag.France));
            Put("label-two", EnumLabel.ToText(PlayerFlag.Czech_Republic) + "|" + EnumLabel.ToTextAlternate(PlayerFlag.United_States));
            HashSet<int> drawn = new HashSet<int>();
            for (int i = 0; i < 4000; i++)
                drawn.Add((int)EnumLabel.RandomFlag());
            List<int> sorted = new List<int>(drawn);
            sorted.Sort();
            List<string> replay = new List<string>();
            for (int i = 0; i < 8; i++)
                replay.Add(((int)EnumLabel.RandomFlag()).ToString());
            Put("replay", Util.Helpers.RandomText(24) + "|" + string.Join(",", replay.ToArray()));
            Put("random-flags", string.Join(",", sorted.ConvertAll(v => v.ToString()).ToArray()));
        }

        void Levels()
        {
            Put("current-before", LevelOrder.CurrentMountain + "," + LevelOrder.CurrentWorld);
            List<string> next = new List<string>();
            foreach (int mountain in (int[])Enum.GetValues(typeof(Mountain)))
            {
                LevelOrder.SetCurrent(mountain);
                next.Add(mountain + ":" + LevelOrder.CurrentWorld + ":" + LevelOrder.NextMountain() + ":" +
                         LevelOrder.PreviousMountain(mountain));
            }
            Put("order", string.Join(",", next.ToArray()));
            LevelOrder.SetCurrent(10);
            Put("outside", LevelOrder.NextMountain() + "," + LevelOrder.PreviousMountain(10) + "," + LevelOrder.CurrentWorld);
            LevelOrder.ResetToFirst();
            Put("ranks", LevelOrder.GetBestRank(11) + Record(11, 5) + Record(11, 7) + Record(11, 3) + Record(12, 9));
            LevelOrder.ResetToFirst();
            Put("ranks-reset", LevelOrder.GetBestRank(11) + "," + LevelOrder.CurrentMountain + "," + LevelOrder.CurrentWorld);
            List<string> times = new List<string>();
            foreach (int mountain in new[] { 11, 12, 13, 14, 15, 21, 22, 23, 24, 31, 44, 16 })
                for (int medal = 0; medal <= 3; medal++)
                    times.Add(MountainMedalTimes.Get((Mountain)mountain, (Medal)medal).ToString("R"));
            Put("medal-times", string.Join(",", times.ToArray()));
        }

        static string Record(int mountain, int rank)
        {
            LevelOrder.RecordBestRank(mountain, rank);
            return "," + LevelOrder.GetBestRank(mountain);
        }

        void SlotTable()
        {
            CatalogueItems.EnsureLoaded(new CatalogueItems());
            CatalogueItems.EnsureLoaded(new CatalogueItems());
            using (StreamWriter table = new StreamWriter(ProbeFiles.PathOf("slot-table.txt")))
                foreach (KeyValuePair<VornSkinItemClass, List<SkinSlot>> slots in CatalogueItems.Slots)
                    for (int k = 0; k < slots.Value.Count; k++)
                    {
                        SkinSlot slot = slots.Value[k];
                        if (slot.Attachments.Count == 0)
                            table.WriteLine((int)slots.Key + "\t" + (k + 1) + "\t" + slot.GetName() + "\t-\t-");
                        foreach (KeyValuePair<VornSkinItem, string> entry in slot.Attachments)
                            table.WriteLine((int)slots.Key + "\t" + (k + 1) + "\t" + slot.GetName() + "\t" +
                                            (int)entry.Key + "\t" + (slot.GetAttachment(entry.Key) ?? "null"));
                    }
        }

        /// Products for every item the slot table dresses, in table order, each
        /// priced at its number; the checker mirrors the same order.
        void Lookups()
        {
            foreach (KeyValuePair<VornSkinItemClass, List<SkinSlot>> slots in CatalogueItems.Slots)
                if (slots.Value[0].Attachments.Count > 0)
                    foreach (VornSkinItem item in slots.Value[0].Attachments.Keys)
                        CatalogueItems.AddProduct(new Product(slots.Key, item, "key" + (int)item, (int)item));
            CatalogueItems.AddProduct(new Product(VornSkinItemClass.Class07, VornSkinItem.Item068, "key68", 68));
            Put("class-of", (int)CatalogueItems.GetItemClass(VornSkinItem.Item098) + "," +
                            (int)CatalogueItems.GetItemClass(VornSkinItem.Item068) + "," +
                            (int)CatalogueItems.GetItemClass(VornSkinItem.Item069));
            Put("find", CatalogueItems.FindProduct(VornSkinItem.Item069) == null ? "null" : "found");
            Put("key-value", CatalogueItems.GetItemKey(VornSkinItem.Item040) + "," + CatalogueItems.GetItemValue(VornSkinItem.Item040) +
                             "," + CatalogueItems.GetItemKey(VornSkinItem.Item070) + "," + CatalogueItems.GetItemValue(VornSkinItem.Item070));
            Put("of-class", Items(CatalogueItems.GetItemsOfClass(VornSkinItemClass.Class02, 2)) + "|" +
                            Items(CatalogueItems.GetItemsOfClass(VornSkinItemClass.Class02, 0)) + "|" +
                            CatalogueItems.GetItemsOfClass(VornSkinItemClass.Class16, 9999).Count);
            Put("index-in-class", CatalogueItems.IndexInClass(VornSkinItem.Item141) + "," +
                                  CatalogueItems.IndexInClass(VornSkinItem.Item069));
            Put("first-items", Items(CatalogueItems.FirstItems()));
            CatalogueItems.AddEntry(new CatalogueEntry(1, "alpha", 10));
            CatalogueItems.AddEntry(new CatalogueEntry(2, "beta", 20));
            CatalogueItems.AddEntry(new CatalogueEntry(3, "alpha", 30));
            Put("entries", string.Join(",", CatalogueItems.EntryNames()) + "," + CatalogueItems.Entries["alpha"].Id);

            GameObject listener = new GameObject("LoadoutListener");
            listener.AddComponent<StateListener>();
            SkinLoadout.Changed.AddListener(listener, "Heard");
            SkinSelection.Changed.AddListener(listener, "HeardItems");
            SkinLoadout loadout = SkinLoadout.Instance;
            Put("loadout-same", ReferenceEquals(loadout, SkinLoadout.Instance) && ReferenceEquals(new SkinLoadout(), new SkinLoadout()) == false);
            loadout.SetDefaults(new List<VornSkinItem> { VornSkinItem.Item001, VornSkinItem.Item010, VornSkinItem.Item020 });
            loadout.Apply(new List<VornSkinItem> { VornSkinItem.Item011 });
            Put("shown", Pairs(loadout.GetShown()) + "|" + loadout.IsShownItem(VornSkinItem.Item010) + "," +
                         loadout.IsShownItem(VornSkinItem.Item011) + "," + loadout.IndexOfShown(VornSkinItemClass.Class01) + "," +
                         loadout.IndexOfShown(VornSkinItemClass.Class13));
            loadout.EquipAndNotify(VornSkinItem.Item142);
            Put("picked", Items(loadout.GetPickedItems()) + "|" + (int)loadout.GetPicked(VornSkinItemClass.Class00));

            new StateModel(new PlayerObj(900, "Cart", "Owner", 1, new List<VornSkinItem> { VornSkinItem.Item001 },
                                         new List<VornSkinItem> { VornSkinItem.Item020 }, Color.red, Color.green,
                                         Color.blue, Color.white));
            SkinSelection cart = new SkinSelection();
            Put("price-empty", cart.PriceOfUnowned());
            cart.Select(VornSkinItem.Item020);
            cart.Select(VornSkinItem.Item010);
            cart.Select(VornSkinItem.Item012);
            Put("cart", Items(cart.GetItems()) + "|" + cart.PriceOfUnowned());
            cart.Deselect(VornSkinItem.Item015);
            cart.Deselect(VornSkinItem.Item015);
            Put("cart-deselected", Items(cart.GetItems()) + "|" + cart.PriceOfUnowned());
            cart.Clear();
            Put("heard", StateListener.Log);
        }

        static string Items(List<VornSkinItem> items)
        {
            return string.Join(",", items.ConvertAll(item => ((int)item).ToString()).ToArray());
        }

        static string Pairs(Dictionary<VornSkinItemClass, VornSkinItem> pairs)
        {
            List<string> text = new List<string>();
            foreach (KeyValuePair<VornSkinItemClass, VornSkinItem> pair in pairs)
                text.Add((int)pair.Key + ":" + (int)pair.Value);
            return string.Join(",", text.ToArray());
        }

        void Profiles()
        {
            foreach (string line in ProbeFiles.Lines("state-saves.txt"))
            {
                int tab = line.IndexOf('\t');
                int id = int.Parse(line.Substring(0, tab));
                PlayerPrefs.SetString(id.ToString(), line.Substring(tab + 1));
                PlayerObj read = new PlayerObj(id, "P" + id, "", 0, new List<VornSkinItem>(), new List<VornSkinItem>(),
                                               Color.black, Color.black, Color.black, Color.black);
                List<string> times = new List<string>();
                foreach (KeyValuePair<int, float> entry in read.BestTimes)
                    times.Add(entry.Key + ":" + entry.Value.ToString("R"));
                List<string> counters = new List<string>();
                foreach (KeyValuePair<int, float> entry in read.Counters)
                    counters.Add(entry.Key + ":" + entry.Value.ToString("R"));
                Put("read-" + id, read.Coins + "|" + read.Progress + "|" + string.Join(",", read.CollectedCoins.ToArray()) + "|" +
                                  string.Join(",", times.ToArray()) + "|" + string.Join(",", counters.ToArray()));
            }

            // A new profile, then a played one: the checker reads both from the preferences file.
            PlayerPrefs.DeleteKey("901");
            new PlayerObj(901, "New", "", 0, new List<VornSkinItem>(), new List<VornSkinItem>(), Color.black, Color.black,
                          Color.black, Color.black);
            PlayerPrefs.DeleteKey("902");
            List<VornSkinItem> worn = new List<VornSkinItem> { VornSkinItem.Item001, VornSkinItem.Item010 };
            PlayerObj played = new PlayerObj(902, "Played", "Two", 3, worn, new List<VornSkinItem> { VornSkinItem.Item001 },
                                             Color.red, Color.green, Color.blue, Color.white);
            new StateModel(played);
            Put("new-state", StateModel.GetCoins() + "," + StateModel.GetProgress() + "," + StateModel.GetBestTime(21) + "," +
                             StateModel.GetCounter(2));
            LevelOrder.SetCurrent(23);
            StateModel.CollectCoins(new List<float> { 1f, 2.5f, 1f });
            LevelOrder.SetCurrent(12);
            StateModel.CollectCoins(new List<float> { 1f });
            Put("coins", StateModel.GetCoins() + "," + StateModel.HasCollectedCoin(1f) + "," + StateModel.CoinKey(2.5f));
            Put("submit", StateModel.SubmitBestTime(21, 12.344f) + "," + StateModel.SubmitBestTime(21, 12.342f) + "," +
                          StateModel.SubmitBestTime(21, 12.334f) + "," + StateModel.GetBestTime(21).ToString("R"));
            StateModel.SubmitBestTime(11, 95.5f);
            StateModel.IncrementCounter(2);
            StateModel.IncrementCounter(2);
            StateModel.IncrementCounter(1);
            Put("counters", StateModel.GetCounter(2) + "," + StateModel.GetCounter(0) + "," + StateModel.CountersTotal());
            StateModel.AddCoins(40);
            StateModel.Equip(VornSkinItem.Item015, false);
            StateModel.Equip(VornSkinItem.Item038, false);
            Put("equipped", Items(StateModel.GetEquippedItems()));
            StateModel.ApplySelection(new List<VornSkinItem> { VornSkinItem.Item005, VornSkinItem.Item012 }, 17, true);
            Put("bought", Items(StateModel.GetEquippedItems()) + "|" + Items(StateModel.GetOwnedItems()) + "|" + StateModel.GetCoins());
            StateModel.SetProgress(1);
            Put("saved-key", PlayerPrefs.GetString("902"));
        }
    }
}
