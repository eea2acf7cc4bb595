using System.Collections.Generic;
using Enums;
using Json;
using Profile;
using VeltoEngine;

namespace Services
{
    /// The player record: a JSON object of the hidden flag, name, subtitle,
    /// emblem, owned and worn items, the colours of classes 10, 8, 18 and 17
    /// and, added last by whoever stores or sends it, the id. Texts are
    /// escaped on the way in and out, so any name survives.
    public static class PlayerRecord
    {
        public static JSONObject Build(string name, string subtitle, int emblem, List<VornSkinItem> worn,
                                       List<VornSkinItem> owned, Dictionary<VornSkinItemClass, Color> colours)
        {
            JSONObject record = JSONObject.EmptyObject;
            record.AddField(Literals.HiddenKey, false);
            record.AddField(Literals.NameKey, JSONObject.EscapeText(name));
            record.AddField(Literals.SubtitleKey, JSONObject.EscapeText(subtitle));
            record.AddField(Literals.EmblemKey, (float)emblem);
            record.AddField(Literals.OwnedKey, Items(owned));
            record.AddField(Literals.WornKey, Items(worn));
            record.AddField(Literals.Colour10Key, Colour(colours, VornSkinItemClass.Class10));
            record.AddField(Literals.Colour8Key, Colour(colours, VornSkinItemClass.Class08));
            record.AddField(Literals.Colour18Key, Colour(colours, VornSkinItemClass.Class18));
            record.AddField(Literals.Colour17Key, Colour(colours, VornSkinItemClass.Class17));
            return record;
        }

        static JSONObject Items(List<VornSkinItem> items)
        {
            JSONObject container = JSONObject.EmptyArray;
            foreach (VornSkinItem item in items)
                container.AddField(Literals.ItemKey, (float)(int)item);
            return container;
        }

        static JSONObject Colour(Dictionary<VornSkinItemClass, Color> colours, VornSkinItemClass slot)
        {
            Color colour;
            if (colours == null || !colours.TryGetValue(slot, out colour))
                colour = Color.white;
            JSONObject node = JSONObject.EmptyObject;
            node.AddField(Literals.RedKey, colour.r);
            node.AddField(Literals.GreenKey, colour.g);
            node.AddField(Literals.BlueKey, colour.b);
            return node;
        }

        public static Color ReadColour(JSONObject node)
        {
            return new Color(Number(node, Literals.RedKey), Number(node, Literals.GreenKey), Number(node, Literals.BlueKey), 1f);
        }

        public static PlayerObj Parse(int id, JSONObject record)
        {
            return new PlayerObj(id, Text(record, Literals.NameKey), Text(record, Literals.SubtitleKey),
                                 (int)Number(record, Literals.EmblemKey), ReadItems(Field(record, Literals.WornKey)),
                                 ReadItems(Field(record, Literals.OwnedKey)), ReadColour(Field(record, Literals.Colour8Key)),
                                 ReadColour(Field(record, Literals.Colour10Key)), ReadColour(Field(record, Literals.Colour17Key)),
                                 ReadColour(Field(record, Literals.Colour18Key)));
        }

        /// The record's id, truncated toward zero; 0 without one.
        public static int Id(JSONObject record)
        {
            return (int)Number(record, Literals.IdField);
        }

        static List<VornSkinItem> ReadItems(JSONObject container)
        {
            List<VornSkinItem> items = new List<VornSkinItem>();
            if (!ReferenceEquals(container, null) && container.children != null)
                foreach (JSONObject child in container.children)
                    items.Add((VornSkinItem)(int)child.number);
            return items;
        }

        static JSONObject Field(JSONObject node, string key)
        {
            return !ReferenceEquals(node, null) && node.IsObject ? node.GetField(key) : null;
        }

        static float Number(JSONObject node, string key)
        {
            JSONObject field = Field(node, key);
            return !ReferenceEquals(field, null) && field.IsNumber ? field.number : 0f;
        }

        static string Text(JSONObject node, string key)
        {
            JSONObject field = Field(node, key);
            return !ReferenceEquals(field, null) && field.IsString ? JSONObject.UnescapeText(field.text) : string.Empty;
        }
    }
}
