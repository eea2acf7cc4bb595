using System.Collections.Generic;
using Enums;

namespace Catalogue
{
    /// One skeleton slot a skin class dresses, and the attachment it shows per item.
    public class SkinSlot
    {
        /// The text for "this slot shows nothing for the item".
        public const string NoAttachment = "-";

        public Dictionary<VornSkinItem, string> Attachments;
        public string Name;

        public SkinSlot(string name)
        {
            Name = name;
            Attachments = new Dictionary<VornSkinItem, string>();
        }

        /// A repeated item raises the dictionary's duplicate-key error.
        public void AddAttachment(VornSkinItem item, string attachment)
        {
            Attachments.Add(item, attachment);
        }

        /// Null when the slot shows nothing for the item; an item without entry raises.
        public string GetAttachment(VornSkinItem item)
        {
            string attachment = Attachments[item];
            return attachment == NoAttachment ? null : attachment;
        }

        public string GetName() { return Name; }
    }
}
