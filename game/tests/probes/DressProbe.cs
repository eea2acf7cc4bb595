using System;
using System.Collections.Generic;
using System.IO;
using Catalogue;
using Enums;
using Skins;
using VeltoEngine;
using Worlds;

namespace GameProbes
{
    /// The skin applier on a rig made here with every catalogue slot and
    /// every picture the catalogue or the flag-bearers name. Each case of
    /// dress-inputs.txt dresses a fresh pose ("items MODE a,b,..",
    /// "defaults MODE a,b,..", "loadout WORLD MEDAL MODE", "preview a,b,..", "tint"); the pose
    /// goes to dress-dump.txt as "case slot attachment r,g,b,a" lines. The
    /// catalogue's slot table goes to dress-table.txt for the checker. The
    /// products are those of the catalogue fixture's dressing document.
    static class DressProbe
    {
        const string ProductsDocument = "Catalogue/DressProducts";
        static readonly Color Colour10 = new Color(0.1f, 0.2f, 0.3f, 0.4f);
        static readonly Color Colour8 = new Color(0.5f, 0.6f, 0.7f, 0.8f);
        static readonly Color Colour17 = new Color(0.9f, 0.25f, 0.05f, 0.5f);
        static readonly Color Colour18 = new Color(0.33f, 0.66f, 0.99f, 0.1f);

        public static void Run(Action<string, object> put)
        {
            CatalogueItems.EnsureLoaded(new CatalogueItems());
            CatalogueItems.ClearProducts();
            // The products come from the catalogue fixture's document, read as the service reads a catalogue.
            TextAsset document = Resources.Load(ProductsDocument) as TextAsset;
            List<Product> products = document != null ? Services.ProductService.ParseProducts(document.text) : null;
            if (products == null)
                Debug.LogError("DressProbe: no products document at " + ProductsDocument);
            else
                foreach (Product product in products)
                    CatalogueItems.AddProduct(product);
            Sinew.SkeletonData data = Rig();
            using (StreamWriter table = new StreamWriter(ProbeFiles.PathOf("dress-table.txt")))
                foreach (KeyValuePair<VornSkinItemClass, List<SkinSlot>> slots in CatalogueItems.Slots)
                    for (int k = 0; k < slots.Value.Count; k++)
                    {
                        if (slots.Value[k].Attachments.Count == 0)
                            table.WriteLine((int)slots.Key + "\t" + (k + 1) + "\t" + slots.Value[k].Name + "\t-\t-");
                        foreach (KeyValuePair<VornSkinItem, string> entry in slots.Value[k].Attachments)
                            table.WriteLine((int)slots.Key + "\t" + (k + 1) + "\t" + slots.Value[k].Name + "\t" +
                                            (int)entry.Key + "\t" + (slots.Value[k].GetAttachment(entry.Key) ?? "null"));
                    }

            GameObject figure = new GameObject("Figure");
            SkeletonAnimation skeleton = figure.AddComponent<SkeletonAnimation>();
            VornSkinApplier applier = figure.AddComponent<VornSkinApplier>();
            SkeletonItemPreview preview = figure.AddComponent<SkeletonItemPreview>();
            preview.skeletonComponent = skeleton;
            int number = 0;
            using (StreamWriter dump = new StreamWriter(ProbeFiles.PathOf("dress-dump.txt")))
                foreach (string line in ProbeFiles.Lines("dress-inputs.txt"))
                {
                    string[] w = line.Split(' ');
                    skeleton.skeleton = new Sinew.Skeleton(data);
                    try
                    {
                        if (w[0] == "items")
                            applier.ApplyItems(Items(w[2]), int.Parse(w[1]));
                        else if (w[0] == "defaults")
                            applier.ApplyDefaults(Items(w[2]), Colour10, Colour8, Colour17, Colour18, int.Parse(w[1]));
                        else if (w[0] == "loadout")
                            applier.ApplyLoadout(MedalRules.Flagbearers[(World)int.Parse(w[1])][(Medal)int.Parse(w[2])],
                                                 int.Parse(w[3]));
                        else if (w[0] == "preview")
                            preview.ApplyItems(Items(w[1]));
                        else if (w[0] == "tint")
                            applier.TintAllSlots(Colour17);
                    }
                    catch (Exception e)
                    {
                        dump.WriteLine(number + "\terror\t" + e.GetType().Name + "\t-");
                    }
                    foreach (Sinew.Slot slot in skeleton.skeleton.slots)
                        dump.WriteLine(number + "\t" + slot.data.name + "\t" +
                                       (slot.Attachment == null ? "null" : slot.Attachment.name) + "\t" +
                                       ProbeFiles.FloatBits(slot.r) + "," + ProbeFiles.FloatBits(slot.g) + "," +
                                       ProbeFiles.FloatBits(slot.b) + "," + ProbeFiles.FloatBits(slot.a));
                    number++;
                }
            put("dress-cases", number);
            Blink(data, skeleton, applier, put);
        }

        /// Eye A closed on a pose that has its open picture: the steps it
        /// stays closed, and slot B left alone while A is missing.
        static void Blink(Sinew.SkeletonData data, SkeletonAnimation skeleton, VornSkinApplier applier,
                          Action<string, object> put)
        {
            skeleton.skeleton = new Sinew.Skeleton(data);
            string slotA = VornSkinApplier.BlinkSlotNameA;
            string open = null;
            foreach (Sinew.Slot slot in skeleton.skeleton.slots)
                if (slot.data.name == slotA)
                    foreach (string name in Pictures(data, slotA))
                        if (name != VornSkinApplier.BlinkClosedA)
                            open = name;
            applier.blinkSlotA = skeleton.skeleton.FindSlot(slotA);
            applier.blinkSlotB = null;
            applier.rememberedAttachmentA = open;
            applier.SetAttachment(slotA, VornSkinApplier.BlinkClosedA);
            int steps = 0;
            while (steps < 50 && applier.blinkSlotA.Attachment.name == VornSkinApplier.BlinkClosedA)
            {
                applier.SendMessage("FixedUpdate");
                steps++;
            }
            put("blink-reopen", steps + "," + (applier.blinkSlotA.Attachment.name == open) + "," + applier.blinkTimerA);
            applier.SetAttachment(slotA, VornSkinApplier.BlinkClosedA);
            applier.rememberedAttachmentA = "no-such-picture";
            for (int i = 0; i < 20; i++)
                applier.SendMessage("FixedUpdate");
            put("blink-unknown", applier.blinkSlotA.Attachment.name + "," + (applier.blinkTimerA > 0.35f));
            applier.rememberedAttachmentA = open;
            applier.SetBlinking(false);
            put("blink-off", applier.blinkSlotA.Attachment.name == open);
        }

        static List<string> Pictures(Sinew.SkeletonData data, string slotName)
        {
            List<string> names = new List<string>();
            data.defaultSkin.FindNamesForSlot(data.FindSlotIndex(slotName), names);
            return names;
        }

        static List<VornSkinItem> Items(string text)
        {
            List<VornSkinItem> items = new List<VornSkinItem>();
            if (text != "-")
                foreach (string item in text.Split(','))
                    items.Add((VornSkinItem)int.Parse(item));
            return items;
        }

        /// One bone, every catalogue slot once (shared names once), the flag
        /// slot, and a picture for every name the catalogue or the outfits use.
        internal static Sinew.SkeletonData Rig()
        {
            Sinew.SkeletonData data = new Sinew.SkeletonData();
            Sinew.BoneData root = new Sinew.BoneData("root", null);
            data.bones.Add(root);
            Dictionary<string, List<string>> pictures = new Dictionary<string, List<string>>();
            List<string> order = new List<string>();
            Action<string, string> add = (slot, picture) =>
            {
                List<string> list;
                if (!pictures.TryGetValue(slot, out list))
                {
                    list = new List<string>();
                    pictures.Add(slot, list);
                    order.Add(slot);
                }
                if (picture != null && !list.Contains(picture))
                    list.Add(picture);
            };
            foreach (KeyValuePair<VornSkinItemClass, List<SkinSlot>> slots in CatalogueItems.Slots)
                foreach (SkinSlot slot in slots.Value)
                {
                    add(slot.Name, null);
                    foreach (VornSkinItem item in slot.Attachments.Keys)
                        add(slot.Name, slot.GetAttachment(item));
                }
            add(Names.Skins.FlagSlot, null);
            foreach (Dictionary<Medal, FlagbearerSkin> medals in MedalRules.Flagbearers.Values)
                foreach (FlagbearerSkin skin in medals.Values)
                    foreach (KeyValuePair<string, string> entry in skin.Attachments)
                        add(entry.Key, entry.Value);
            add(VornSkinApplier.BlinkSlotNameA, VornSkinApplier.BlinkClosedA);
            add(VornSkinApplier.BlinkSlotNameB, VornSkinApplier.BlinkClosedB);
            Sinew.Skin skin0 = new Sinew.Skin("default");
            foreach (string slot in order)
            {
                data.slots.Add(new Sinew.SlotData(slot, root));
                foreach (string picture in pictures[slot])
                    skin0.AddAttachment(data.slots.Count - 1, picture, new Sinew.RegionAttachment(picture));
            }
            data.skins.Add(skin0);
            data.defaultSkin = skin0;
            return data;
        }
    }
}
