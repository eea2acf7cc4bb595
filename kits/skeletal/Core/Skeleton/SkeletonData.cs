using System;
using System.Collections.Generic;

namespace Sinew
{
    /// The setup description read from one skeleton document; shared,
    /// read-only, by every skeleton made from it. Lookups are linear, exact
    /// and case-sensitive; the first match wins.
    public class SkeletonData
    {
        public string name;
        readonly List<BoneData> m_Bones = new List<BoneData>();
        readonly List<SlotData> m_Slots = new List<SlotData>();
        public List<Skin> skins = new List<Skin>();
        public Skin defaultSkin;
        public List<EventData> events = new List<EventData>();
        public List<Animation> animations = new List<Animation>();
        public List<IkConstraintData> ikConstraints = new List<IkConstraintData>();
        public string version, hash;
        public float width, height;

        public List<BoneData> bones { get { return m_Bones; } }
        public List<SlotData> slots { get { return m_Slots; } }

        public BoneData FindBone(string boneName)
        {
            int i = FindBoneIndex(boneName);
            return i < 0 ? null : m_Bones[i];
        }

        public int FindBoneIndex(string boneName)
        {
            if (boneName == null) throw new ArgumentNullException("boneName", SinewTexts.BoneName);
            for (int i = 0; i < m_Bones.Count; i++)
                if (m_Bones[i].name == boneName) return i;
            return -1;
        }

        public SlotData FindSlot(string slotName)
        {
            int i = FindSlotIndex(slotName);
            return i < 0 ? null : m_Slots[i];
        }

        public int FindSlotIndex(string slotName)
        {
            if (slotName == null) throw new ArgumentNullException("slotName", SinewTexts.SlotName);
            for (int i = 0; i < m_Slots.Count; i++)
                if (m_Slots[i].name == slotName) return i;
            return -1;
        }

        public Skin FindSkin(string skinName)
        {
            if (skinName == null) throw new ArgumentNullException("skinName", SinewTexts.SkinName);
            for (int i = 0; i < skins.Count; i++)
                if (skins[i].name == skinName) return skins[i];
            return null;
        }

        public EventData FindEvent(string eventName)
        {
            if (eventName == null) throw new ArgumentNullException("eventName", SinewTexts.EventName);
            for (int i = 0; i < events.Count; i++)
                if (events[i].name == eventName) return events[i];
            return null;
        }

        public Animation FindAnimation(string animationName)
        {
            if (animationName == null) throw new ArgumentNullException("animationName", SinewTexts.AnimationName);
            for (int i = 0; i < animations.Count; i++)
                if (animations[i].name == animationName) return animations[i];
            return null;
        }

        public IkConstraintData FindIkConstraint(string ikConstraintName)
        {
            if (ikConstraintName == null) throw new ArgumentNullException("ikConstraintName", SinewTexts.IkConstraintName);
            for (int i = 0; i < ikConstraints.Count; i++)
                if (ikConstraints[i].name == ikConstraintName) return ikConstraints[i];
            return null;
        }

        public override string ToString() { return name ?? base.ToString(); }
    }
}
