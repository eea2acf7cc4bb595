using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using Catalogue;
using Enums;
using Ghosts;
using Screens;
using Services;
using Signals;
using VeltoEngine;

namespace Worlds
{
    /// The medal a time earns, the loaded medal ghosts and the flag-bearers'
    /// outfits. The bootstrap constructs one instance; everything it builds
    /// is static.
    public class MedalRules
    {
        public static Dictionary<Mountain, Dictionary<Medal, GhostData>> Ghosts;
        public static Dictionary<World, Dictionary<Medal, FlagbearerSkin>> Flagbearers;
        public static Dictionary<Mountain, Dictionary<Medal, float>> Thresholds;
        public static readonly Signal GhostLoadStarted = new Signal();
        public static readonly Signal GhostLoadFinished = new Signal();

        /// Seconds per mountain for medals 1, 2 and 3, in the table's order.
        static readonly float[] ThresholdTable =
        {
            11, 62.6612f, 54.5011f, 47.2409f,
            12, 55.3211f, 51.061f, 44.3808f,
            13, 39.2007f, 34.3606f, 31.2805f,
            14, 55.6611f, 50.361f, 42.4208f,
            15, 62.4812f, 56.2011f, 53.581f,
            21, 81.6383f, 74.8195f, 71.56f,
            22, 46.9009f, 42.3008f, 39.5007f,
            23, 81.2184f, 75.3794f, 72.1199f,
            24, 54.5611f, 52.501f, 50.141f,
            31, 74.0596f, 72.8798f, 69.7003f,
            32, 92.7165f, 83.1181f, 79.1187f,
            33, 67.3407f, 65.3611f, 63.9413f,
            34, 91.5566f, 83.698f, 76.7391f,
            41, 64.6212f, 63.2613f, 59.8412f,
            42, 68.3205f, 64.0813f, 61.8012f,
            43, 53.781f, 50.821f, 48.0209f,
            44, 106.734f, 98.1355f, 95.9559f,
        };

        public MedalRules()
        {
            Ghosts = GhostStore.Ghosts;
            BuildFlagbearerSkins();
            BuildThresholds();
        }

        /// The best medal whose threshold the time does not pass; a time of 0
        /// earns none. The results screen and the mountain buttons both use it.
        public static int MedalForTime(Mountain mountain, float time)
        {
            if (time != 0f && GetThreshold(mountain, Medal.Gold) >= time)
                return 3;
            if (time != 0f && GetThreshold(mountain, Medal.Silver) >= time)
                return 2;
            if (time != 0f && GetThreshold(mountain, Medal.Bronze) >= time)
                return 1;
            return 0;
        }

        /// Whether the mountain has medal times (the tutorial has none).
        public static bool HasMedalTimes(Mountain mountain)
        {
            return Thresholds == null || Thresholds.ContainsKey(mountain);
        }

        /// The medal a best time earns: none on a mountain without medal
        /// times, which the medal rule does not take. The callers that walk
        /// every mountain or stand on any (the results, the completion) ask here.
        public static int EarnedMedal(Mountain mountain, float time)
        {
            return HasMedalTimes(mountain) ? MedalForTime(mountain, time) : 0;
        }

        public static float GetThreshold(Mountain mountain, Medal medal)
        {
            if (Thresholds == null)
                return 0f;
            return Thresholds[mountain][medal];
        }

        public static void SetThreshold(Mountain mountain, Medal medal, float value)
        {
            Thresholds[mountain][medal] = value;
        }

        public static bool HasGhost(Mountain mountain)
        {
            return Ghosts != null && Ghosts.ContainsKey(mountain);
        }

        public static GhostData GetGhost(Mountain mountain, Medal medal)
        {
            return Ghosts[mountain][medal];
        }

        /// Null, without throwing, when the mountain or the medal has no ghost.
        public static GhostData FindGhost(Mountain mountain, Medal medal)
        {
            Dictionary<Medal, GhostData> medals;
            GhostData ghost;
            if (Ghosts == null || !Ghosts.TryGetValue(mountain, out medals) || !medals.TryGetValue(medal, out ghost))
                return null;
            return ghost;
        }

        public static void StartLoadGhosts(Mountain mountain)
        {
            CoroutineHost.Run(LoadGhostsFor(mountain));
        }

        /// Null, with a log line, when no text resource has the name.
        public static string LoadText(string name)
        {
            TextAsset asset = Resources.Load(Names.Ghosts.ResourceFolder + name) as TextAsset;
            if (asset == null)
            {
                Debug.LogError(Literals.MissingGhostText + Names.Ghosts.ResourceFolder + name);
                return null;
            }
            return asset.text;
        }

        public static FlagbearerSkin FlagbearerSkinFor(int ghostKey, World world)
        {
            Medal medal = ghostKey == -2 ? Medal.Silver : ghostKey == -1 ? Medal.Gold : Medal.Bronze;
            return Flagbearers[world][medal];
        }

        /// A missing text leaves that medal out of the mountain's table.
        static IEnumerator LoadGhostsFor(Mountain mountain)
        {
            GhostLoadStarted.Send();
            Dictionary<string, string> texts = new Dictionary<string, string>();
            for (int medal = 1; medal <= 3; medal++)
            {
                string name = GhostTextName(mountain, (Medal)medal);
                string text = LoadText(name);
                if (text != null)
                    texts[name] = text;
            }
            GhostStore store = new GhostStore();
            store.ghostTexts = texts;
            store.Start();
            while (!store.Update())
                yield return null;
            Ghosts = GhostStore.Ghosts;
            GhostLoadFinished.Send();
        }

        public static string GhostTextName(Mountain mountain, Medal medal)
        {
            return Lower(mountain.ToString()) + EnumLabel.Separator + Lower(medal.ToString());
        }

        static string Lower(string text)
        {
            return text.ToLower(CultureInfo.InvariantCulture);
        }

        static void BuildThresholds()
        {
            Thresholds = new Dictionary<Mountain, Dictionary<Medal, float>>();
            for (int row = 0; row < ThresholdTable.Length; row += 4)
            {
                Mountain mountain = (Mountain)(int)ThresholdTable[row];
                Thresholds.Add(mountain, new Dictionary<Medal, float>());
                for (int medal = 1; medal <= 3; medal++)
                    SetThreshold(mountain, (Medal)medal, ThresholdTable[row + medal]);
            }
        }

        static void BuildFlagbearerSkins()
        {
            Flagbearers = new Dictionary<World, Dictionary<Medal, FlagbearerSkin>>();
            for (int world = 0; world <= 3; world++)
            {
                Dictionary<Medal, FlagbearerSkin> medals = new Dictionary<Medal, FlagbearerSkin>();
                Flagbearers.Add((World)world, medals);
                for (int medal = 3; medal >= 1; medal--)
                    medals.Add((Medal)medal, new FlagbearerSkin(FlagbearerAttachments((World)world, (Medal)medal),
                                                                FlagbearerColours((World)world, (Medal)medal)));
            }
        }

        static string SlotName(int itemClass, int slot)
        {
            if (CatalogueItems.Instance == null)
                CatalogueItems.EnsureLoaded(new CatalogueItems());
            return CatalogueItems.GetSlots((VornSkinItemClass)itemClass)[slot - 1].Name;
        }

        /// Slots in pairs share one attachment; world 3 drops ten pieces.
        public static Dictionary<string, string> FlagbearerAttachments(World world, Medal medal)
        {
            string w = Lower(world.ToString());
            string m = Lower(medal.ToString());
            Dictionary<string, string> a = new Dictionary<string, string>();
            a[SlotName(0, 2)] = world == World.Glacier || world == World.Desert ? w + Names.Skins.SuffixA : null;
            a[SlotName(0, 1)] = w + Names.Skins.SuffixB;
            a[SlotName(1, 2)] = w + Names.Skins.SuffixC;
            a[SlotName(1, 1)] = w + Names.Skins.SuffixD;
            a[SlotName(2, 1)] = w + Names.Skins.SuffixE;
            a[SlotName(3, 1)] = w + Names.Skins.SuffixF;
            a[SlotName(4, 5)] = w + Names.Skins.SuffixG;
            a[SlotName(6, 5)] = w + Names.Skins.SuffixH;
            a[SlotName(4, 1)] = w + Names.Skins.SuffixI;
            a[SlotName(4, 3)] = w + Names.Skins.SuffixJ;
            a[SlotName(4, 2)] = w + Names.Skins.SuffixI;
            a[SlotName(4, 4)] = w + Names.Skins.SuffixJ;
            a[SlotName(5, 1)] = w + Names.Skins.SuffixK;
            a[SlotName(5, 2)] = w + Names.Skins.SuffixL;
            a[SlotName(5, 4)] = w + Names.Skins.SuffixM;
            a[SlotName(6, 3)] = w + Names.Skins.SuffixN;
            a[SlotName(5, 3)] = w + Names.Skins.SuffixL;
            a[SlotName(5, 5)] = w + Names.Skins.SuffixM;
            a[SlotName(6, 4)] = w + Names.Skins.SuffixN;
            a[Names.Skins.FlagSlot] = Names.Skins.FlagPrefix + m;
            if (world == World.Volcano)
            {
                int[] dropped = { 3, 1, 4, 5, 4, 1, 4, 2, 4, 3, 4, 4, 5, 2, 5, 3, 6, 3, 6, 4 };
                for (int i = 0; i < dropped.Length; i += 2)
                    a[SlotName(dropped[i], dropped[i + 1])] = null;
            }
            return a;
        }

        public static Dictionary<VornSkinItemClass, Color> FlagbearerColours(World world, Medal medal)
        {
            Dictionary<VornSkinItemClass, Color> c = new Dictionary<VornSkinItemClass, Color>();
            if (world == World.Volcano)
                c.Add(VornSkinItemClass.Class08, new Color(0.73f, 0.38f, 0.37f, 1f));
            else if (world >= World.Valley && world <= World.Desert)
                c.Add(VornSkinItemClass.Class08, new Color(0.92f, 0.65f, 0.43f, 1f));
            c.Add(VornSkinItemClass.Class10, new Color(1f, 1f, 1f, 1f));
            c.Add(VornSkinItemClass.Class18, new Color(0.87f, 0.66f, 0.41f, 1f));
            if (medal == Medal.Bronze)
                c.Add(VornSkinItemClass.Class17, new Color(0.98f, 0.49f, 0.16f, 1f));
            else if (medal == Medal.Silver)
                c.Add(VornSkinItemClass.Class17, new Color(0.46f, 0.63f, 0.70f, 1f));
            else if (medal == Medal.Gold)
                c.Add(VornSkinItemClass.Class17, new Color(0.93f, 0.83f, 0.20f, 1f));
            return c;
        }
    }
}
