using System;
using System.Collections.Generic;
using Catalogue;
using Enums;
using VeltoEngine;
using Worlds;

namespace Skins
{
    /// Dresses the skeletal character on its object: slot attachments per
    /// catalogue item, class colours, whole skins, and the eyes' blink.
    /// Slot or attachment names the skeleton lacks are reported by the
    /// skeleton itself and end the operation; an item a slot does not list
    /// is logged and passed over.
    public class VornSkinApplier : MonoBehaviour
    {
        public static readonly string BlinkSlotNameA = SlotTable.SlotName(1, 1);
        public static readonly string BlinkSlotNameB = SlotTable.SlotName(13, 1);
        public const string BlinkClosedA = Names.Skins.BlinkClosedA;
        public const string BlinkClosedB = Names.Skins.BlinkClosedB;
        public static readonly string ClearedSlotName = SlotTable.SlotName(0, 2);
        /// The slots a partial loadout dresses.
        public static readonly string[] PartialSlotNames =
        {
            SlotTable.SlotName(0, 1), SlotTable.SlotName(1, 2), SlotTable.SlotName(2, 1),
            SlotTable.SlotName(3, 1), SlotTable.SlotName(1, 1), SlotTable.SlotName(0, 2),
        };
        public const string PivotSuffix = Names.Skins.PivotSuffix;

        /// Classes a partial apply dresses, in the order they are tested.
        static readonly VornSkinItemClass[] PartialClasses =
        {
            VornSkinItemClass.Class01, VornSkinItemClass.Class03, VornSkinItemClass.Class00,
            VornSkinItemClass.Class02, VornSkinItemClass.Class20,
        };
        static readonly VornSkinItemClass[] ColourClasses =
        {
            VornSkinItemClass.Class08, VornSkinItemClass.Class10, VornSkinItemClass.Class17,
            VornSkinItemClass.Class18,
        };
        const float BlinkSeconds = 0.1f;

        public string rememberedAttachmentA = SkinSlot.NoAttachment;
        public string rememberedAttachmentB = SkinSlot.NoAttachment;
        public Sinew.Slot blinkSlotA;
        public Sinew.Slot blinkSlotB;
        public SkeletonAnimation skeletonComponent;
        public bool blinking = true;
        public float blinkTimerB;
        public float blinkTimerA;

        Sinew.Skeleton Skeleton { get { return skeletonComponent.skeleton; } }

        void Awake()
        {
            skeletonComponent = GetComponent<SkeletonAnimation>();
        }

        void Start()
        {
            if (skeletonComponent == null || Skeleton == null)
                return;
            blinkSlotB = Skeleton.FindSlot(BlinkSlotNameB);
            blinkSlotA = Skeleton.FindSlot(BlinkSlotNameA);
        }

        void FixedUpdate()
        {
            if (blinking)
                Blink();
        }

        public void SetSkin(string skinName)
        {
            Skeleton.SetSkin(skinName);
        }

        public void ApplyItems(List<VornSkinItem> items, int mode)
        {
            ApplyAttachments(items, mode);
            SetAttachment(ClearedSlotName, null);
        }

        public void TintAllSlots(Color colour)
        {
            foreach (Sinew.Slot slot in Skeleton.slots)
            {
                slot.r = colour.r;
                slot.g = colour.g;
                slot.b = colour.b;
                slot.a = colour.a;
            }
        }

        /// The first colour is class 10's, the second class 8's.
        public void ApplyDefaults(List<VornSkinItem> items, Color colour10, Color colour8, Color colour17,
                                  Color colour18, int mode)
        {
            ApplyAttachments(items, mode);
            SetClassColour(VornSkinItemClass.Class08, colour8);
            SetClassColour(VornSkinItemClass.Class10, colour10);
            SetClassColour(VornSkinItemClass.Class17, colour17);
            SetClassColour(VornSkinItemClass.Class18, colour18);
        }

        /// Mode 0 dresses every slot of the record, mode 1 the partial slots,
        /// any other mode none; the colours are set in every mode.
        public void ApplyLoadout(FlagbearerSkin skin, int mode)
        {
            if (mode == 0 || mode == 1)
                foreach (KeyValuePair<string, string> entry in skin.Attachments)
                    if (mode == 0 || Array.IndexOf(PartialSlotNames, entry.Key) >= 0)
                        SetAttachment(entry.Key, entry.Value);
            foreach (VornSkinItemClass itemClass in ColourClasses)
            {
                Color colour;
                if (skin.Colours.TryGetValue(itemClass, out colour))
                    SetClassColour(itemClass, colour);
            }
        }

        void ApplyAttachments(List<VornSkinItem> items, int mode)
        {
            // No list (the leaderboard's figures, dressed by colours alone) dresses nothing.
            if (items == null)
                return;
            foreach (VornSkinItem item in items)
            {
                VornSkinItemClass itemClass = CatalogueItems.GetItemClass(item);
                if (mode == 1 && Array.IndexOf(PartialClasses, itemClass) < 0)
                    continue;
                // A class without slots (an item sold but never worn) dresses nothing.
                if (!CatalogueItems.Slots.ContainsKey(itemClass))
                {
                    Debug.LogWarning(Literals.ClassWithoutSlots + itemClass);
                    continue;
                }
                foreach (SkinSlot slot in CatalogueItems.GetSlots(itemClass))
                {
                    // An item the catalogue does not list leaves the slot as it is.
                    if (!slot.Attachments.ContainsKey(item))
                    {
                        Debug.LogWarning(Literals.UnlistedItem + item + Literals.UnlistedItemSlot + slot.Name);
                        continue;
                    }
                    SetAttachment(slot.Name, slot.GetAttachment(item));
                }
            }
        }

        public void SetAttachmentLogged(string slotName, string attachmentName)
        {
            Debug.Log(Literals.SettingSlot + slotName + Literals.SettingAttachment + attachmentName);
            SetAttachment(slotName, attachmentName);
        }

        public void SetAttachment(string slotName, string attachmentName)
        {
            Skeleton.SetAttachment(slotName, attachmentName);
        }

        /// Alpha is left as it is.
        public void SetSlotsRgb(List<SkinSlot> slots, Color colour)
        {
            foreach (SkinSlot skinSlot in slots)
            {
                Sinew.Slot slot = Skeleton.FindSlot(skinSlot.Name);
                if (slot == null)
                    continue;
                slot.r = colour.r;
                slot.g = colour.g;
                slot.b = colour.b;
            }
        }

        public void SetClassColour(VornSkinItemClass itemClass, Color colour)
        {
            SetSlotsRgb(CatalogueItems.GetSlots(itemClass), colour);
        }

        public void SetBlinking(bool on)
        {
            blinking = on;
            if (!on && HasAttachment(BlinkSlotNameA, rememberedAttachmentA))
                SetAttachment(BlinkSlotNameA, rememberedAttachmentA);
        }

        /// An open eye closes with a chance of 1 in 100 a step and reopens on
        /// the first step past 0.1 s, when the remembered picture exists.
        void Blink()
        {
            if (blinkSlotA == null)
                return;
            BlinkSlot(blinkSlotA, BlinkSlotNameA, BlinkClosedA, ref blinkTimerA, ref rememberedAttachmentA);
            if (blinkSlotB != null)
                BlinkSlot(blinkSlotB, BlinkSlotNameB, BlinkClosedB, ref blinkTimerB, ref rememberedAttachmentB);
        }

        void BlinkSlot(Sinew.Slot slot, string slotName, string closed, ref float timer, ref string remembered)
        {
            Sinew.Attachment shown = slot.Attachment;
            if (shown == null)
                return;
            if (string.Equals(shown.name, closed, StringComparison.Ordinal))
            {
                timer += Time.fixedDeltaTime;
                if (timer > BlinkSeconds && HasAttachment(slotName, remembered))
                {
                    SetAttachment(slotName, remembered);
                    timer = 0f;
                }
                return;
            }
            remembered = shown.name;
            if (VeltoEngine.Random.Range(0, 100) == 0)
                SetAttachment(slotName, closed);
        }

        bool HasAttachment(string slotName, string attachmentName)
        {
            return attachmentName != null && Skeleton.GetAttachment(slotName, attachmentName) != null;
        }

        /// Re-expresses the mesh's vertices in a pivot object's space, into a
        /// copy that is kept nowhere: nothing calls this yet.
        public void CreatePivot()
        {
            GameObject pivot = new GameObject(transform.name + PivotSuffix);
            Transform p = pivot.transform;
            p.position = transform.position;
            p.rotation = transform.rotation;
            p.localScale = Vector3.one;
            MeshFilter filter = GetComponent<MeshFilter>();
            if (filter == null || filter.mesh == null)
                return;
            Vector3[] vertices = filter.mesh.vertices;
            for (int i = 0; i < vertices.Length; i++)
                vertices[i] = p.InverseTransformPoint(transform.TransformPoint(vertices[i]));
        }
    }
}
