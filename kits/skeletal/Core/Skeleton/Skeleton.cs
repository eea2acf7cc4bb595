using System;
using System.Collections.Generic;

namespace Sinew
{
    /// One posable instance of a skeleton data. Bone, slot and constraint i
    /// are made from the data's element i. World transforms are computed in
    /// update groups, so that each IK constraint sees the pose it bends and
    /// the bones below it follow the result.
    public class Skeleton
    {
        readonly SkeletonData m_Data;
        readonly List<Bone> m_Bones;
        readonly List<Slot> m_Slots;
        readonly List<Slot> m_DrawOrder;
        public List<IkConstraint> ikConstraints;
        readonly List<List<Bone>> m_UpdateGroups = new List<List<Bone>>();
        public Skin skin;
        public float r = 1, g = 1, b = 1, a = 1;
        public float time;
        public bool flipX, flipY;
        public float x, y;

        public Skeleton(SkeletonData data)
        {
            if (data == null) throw new ArgumentNullException("data", SinewTexts.DataArgument);
            m_Data = data;

            m_Bones = new List<Bone>(data.bones.Count);
            for (int i = 0; i < data.bones.Count; i++)
            {
                BoneData boneData = data.bones[i];
                Bone parent = boneData.parent == null ? null : m_Bones[data.bones.IndexOf(boneData.parent)];
                Bone bone = new Bone(boneData, this, parent);
                if (parent != null) parent.children.Add(bone);
                m_Bones.Add(bone);
            }

            m_Slots = new List<Slot>(data.slots.Count);
            m_DrawOrder = new List<Slot>(data.slots.Count);
            for (int i = 0; i < data.slots.Count; i++)
            {
                SlotData slotData = data.slots[i];
                Slot slot = new Slot(slotData, m_Bones[data.bones.IndexOf(slotData.boneData)]);
                m_Slots.Add(slot);
                m_DrawOrder.Add(slot);
            }

            ikConstraints = new List<IkConstraint>(data.ikConstraints.Count);
            for (int i = 0; i < data.ikConstraints.Count; i++)
                ikConstraints.Add(new IkConstraint(data.ikConstraints[i], this));

            BuildUpdateGroups();
        }

        public SkeletonData data { get { return m_Data; } }
        public List<Bone> bones { get { return m_Bones; } }
        public List<Slot> slots { get { return m_Slots; } }
        public List<Slot> drawOrder { get { return m_DrawOrder; } }
        public List<List<Bone>> updateGroups { get { return m_UpdateGroups; } }
        public Bone RootBone { get { return m_Bones.Count == 0 ? null : m_Bones[0]; } }

        /// Each bone goes with its nearest ancestor-or-self on a constraint's
        /// chain (the lowest constraint index wins): into that constraint's
        /// group and the one after it; bones on no chain go to group 0. A
        /// constraint with no bones holds nothing, and a chain whose walk
        /// reaches the root without meeting its first bone holds the bones walked.
        public void BuildUpdateGroups()
        {
            int n = ikConstraints.Count, groupCount = n + 1;
            List<List<Bone>> groups = m_UpdateGroups;
            while (groups.Count > groupCount) groups.RemoveAt(groups.Count - 1);
            for (int i = 0; i < groups.Count; i++) groups[i].Clear();
            while (groups.Count < groupCount) groups.Add(new List<Bone>());

            for (int boneIndex = 0; boneIndex < m_Bones.Count; boneIndex++)
            {
                Bone bone = m_Bones[boneIndex];
                int group = -1;
                for (Bone current = bone; current != null && group < 0; current = current.parent)
                {
                    for (int i = 0; i < n; i++)
                    {
                        List<Bone> chain = ikConstraints[i].bones;
                        if (chain.Count == 0) continue;
                        Bone first = chain[0], link = chain[chain.Count - 1];
                        while (link != null)
                        {
                            if (link == current)
                            {
                                group = i;
                                break;
                            }
                            if (link == first) break;
                            link = link.parent;
                        }
                        if (group >= 0) break;
                    }
                }
                if (group < 0)
                    groups[0].Add(bone);
                else
                {
                    groups[group].Add(bone);
                    groups[group + 1].Add(bone);
                }
            }
        }

        public void UpdateWorldTransform()
        {
            List<Bone> bones = m_Bones;
            for (int i = 0, n = bones.Count; i < n; i++)
            {
                Bone bone = bones[i];
                bone.rotationIK = bone.rotation;
            }
            List<List<Bone>> groups = m_UpdateGroups;
            int last = groups.Count - 1;
            for (int i = 0; ; i++)
            {
                List<Bone> group = groups[i];
                for (int j = 0, n = group.Count; j < n; j++)
                    group[j].UpdateWorldTransform();
                if (i >= last) break;
                ikConstraints[i].Apply();
            }
        }

        public void SetToSetupPose()
        {
            SetBonesToSetupPose();
            SetSlotsToSetupPose();
        }

        public void SetBonesToSetupPose()
        {
            for (int i = 0; i < m_Bones.Count; i++) m_Bones[i].SetToSetupPose();
            for (int i = 0; i < ikConstraints.Count; i++)
            {
                IkConstraint constraint = ikConstraints[i];
                constraint.bendDirection = constraint.data.bendDirection;
                constraint.mix = constraint.data.mix;
            }
        }

        public void SetSlotsToSetupPose()
        {
            m_DrawOrder.Clear();
            m_DrawOrder.AddRange(m_Slots);
            for (int i = 0; i < m_Slots.Count; i++) m_Slots[i].SetToSetupPose(i);
        }

        public Bone FindBone(string boneName)
        {
            int i = FindBoneIndex(boneName);
            return i < 0 ? null : m_Bones[i];
        }

        public int FindBoneIndex(string boneName)
        {
            if (boneName == null) throw new ArgumentNullException("boneName", SinewTexts.BoneName);
            for (int i = 0; i < m_Bones.Count; i++)
                if (m_Bones[i].data.name == boneName) return i;
            return -1;
        }

        public Slot FindSlot(string slotName)
        {
            int i = FindSlotIndex(slotName);
            return i < 0 ? null : m_Slots[i];
        }

        public int FindSlotIndex(string slotName)
        {
            if (slotName == null) throw new ArgumentNullException("slotName", SinewTexts.SlotName);
            for (int i = 0; i < m_Slots.Count; i++)
                if (m_Slots[i].data.name == slotName) return i;
            return -1;
        }

        public IkConstraint FindIkConstraint(string ikConstraintName)
        {
            if (ikConstraintName == null) throw new ArgumentNullException("ikConstraintName", SinewTexts.IkConstraintName);
            for (int i = 0; i < ikConstraints.Count; i++)
                if (ikConstraints[i].data.name == ikConstraintName) return ikConstraints[i];
            return null;
        }

        public void SetSkin(string skinName)
        {
            Skin found = m_Data.FindSkin(skinName);
            if (found == null) throw new ArgumentException("Skin not found: " + skinName, "skinName");
            SetSkin(found);
        }

        public void SetSkin(Skin newSkin)
        {
            if (newSkin != null)
            {
                if (skin != null)
                    newSkin.ReplaceAttachments(this, skin);
                else
                {
                    for (int i = 0; i < m_Slots.Count; i++)
                    {
                        Slot slot = m_Slots[i];
                        string name = slot.data.attachmentName;
                        if (name == null) continue;
                        Attachment attachment = newSkin.GetAttachment(i, name);
                        if (attachment != null) slot.Attachment = attachment;
                    }
                }
            }
            skin = newSkin;
        }

        public Attachment GetAttachment(string slotName, string attachmentName)
        {
            return GetAttachment(m_Data.FindSlotIndex(slotName), attachmentName);
        }

        /// The current skin's attachment first, then the default skin's.
        public Attachment GetAttachment(int slotIndex, string attachmentName)
        {
            if (attachmentName == null) throw new ArgumentNullException("attachmentName", SinewTexts.AttachmentName);
            if (skin != null)
            {
                Attachment attachment = skin.GetAttachment(slotIndex, attachmentName);
                if (attachment != null) return attachment;
            }
            if (m_Data.defaultSkin != null) return m_Data.defaultSkin.GetAttachment(slotIndex, attachmentName);
            return null;
        }

        /// A null attachment name empties the slot.
        public void SetAttachment(string slotName, string attachmentName)
        {
            if (slotName == null) throw new ArgumentNullException("slotName", SinewTexts.SlotName);
            for (int i = 0; i < m_Slots.Count; i++)
            {
                Slot slot = m_Slots[i];
                if (slot.data.name != slotName) continue;
                Attachment attachment = null;
                if (attachmentName != null)
                {
                    attachment = GetAttachment(i, attachmentName);
                    if (attachment == null)
                        throw new Exception("Attachment not found: " + attachmentName + ", for slot: " + slotName);
                }
                slot.Attachment = attachment;
                return;
            }
            throw new Exception(SinewTexts.SlotNotFound + slotName);
        }

        public void Update(float delta) { time += delta; }
    }
}
