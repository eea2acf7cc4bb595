using System;
using System.Collections.Generic;

namespace Sinew
{
    /// A named set of attachments filed by (slot index, name). Entries keep
    /// the order their keys were first added; nothing is ever removed.
    public class Skin
    {
        readonly string m_Name;
        readonly Dictionary<AttachmentKey, int> m_Index;
        readonly List<AttachmentKey> m_Keys = new List<AttachmentKey>();
        readonly List<Attachment> m_Attachments = new List<Attachment>();

        public Skin(string name)
        {
            m_Index = new Dictionary<AttachmentKey, int>(AttachmentKeyComparer.Instance);
            if (name == null) throw new ArgumentNullException("name", SinewTexts.NameArgument);
            m_Name = name;
        }

        public string name { get { return m_Name; } }

        /// The number of entries, and the entry at a position in map order.
        public int Count { get { return m_Keys.Count; } }
        public AttachmentKey KeyAt(int index) { return m_Keys[index]; }
        public Attachment AttachmentAt(int index) { return m_Attachments[index]; }

        public void AddAttachment(int slotIndex, string name, Attachment attachment)
        {
            if (attachment == null) throw new ArgumentNullException("attachment", "attachment cannot be null.");
            AttachmentKey key = new AttachmentKey(slotIndex, name);
            int index;
            if (m_Index.TryGetValue(key, out index))
            {
                m_Attachments[index] = attachment;
                return;
            }
            m_Index.Add(key, m_Keys.Count);
            m_Keys.Add(key);
            m_Attachments.Add(attachment);
        }

        public Attachment GetAttachment(int slotIndex, string name)
        {
            int index;
            return m_Index.TryGetValue(new AttachmentKey(slotIndex, name), out index) ? m_Attachments[index] : null;
        }

        public void FindNamesForSlot(int slotIndex, List<string> names)
        {
            if (names == null) throw new ArgumentNullException("names", "names cannot be null.");
            for (int i = 0; i < m_Keys.Count; i++)
                if (m_Keys[i].slotIndex == slotIndex) names.Add(m_Keys[i].name);
        }

        public void FindAttachmentsForSlot(int slotIndex, List<Attachment> attachments)
        {
            if (attachments == null) throw new ArgumentNullException("attachments", "attachments cannot be null.");
            for (int i = 0; i < m_Keys.Count; i++)
                if (m_Keys[i].slotIndex == slotIndex) attachments.Add(m_Attachments[i]);
        }

        /// Switches every slot that shows one of oldSkin's attachments to this
        /// skin's attachment under the same key, where this skin has one.
        /// Entries filed under a slot the skeleton lacks (a document's unknown
        /// slot name is read as -1) are skipped rather than failing the change.
        public void ReplaceAttachments(Skeleton skeleton, Skin oldSkin)
        {
            List<Slot> slots = skeleton.slots;
            for (int i = 0; i < oldSkin.m_Keys.Count; i++)
            {
                AttachmentKey key = oldSkin.m_Keys[i];
                if (key.slotIndex < 0 || key.slotIndex >= slots.Count) continue;
                Slot slot = slots[key.slotIndex];
                if (slot.Attachment != oldSkin.m_Attachments[i]) continue;
                Attachment attachment = GetAttachment(key.slotIndex, key.name);
                if (attachment != null) slot.Attachment = attachment;
            }
        }

        public override string ToString() { return m_Name; }
    }
}
