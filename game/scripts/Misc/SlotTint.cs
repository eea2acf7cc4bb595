using System;
using Menus;
using VeltoEngine;

namespace Misc
{
    /// Puts pictures on skeleton slots and tints the last slot set with the
    /// colour picker's colour, keeping its alpha.
    public class SlotTint : MonoBehaviour
    {
        public SkeletonAnimation skeletonSource;
        public Sinew.Skeleton skeleton;
        public string lastSlot;

        void Start()
        {
            skeleton = skeletonSource.skeleton;
            ColorPicker.ColorChanged.AddListener(gameObject, nameof(Tint));
        }

        public void SetAttachment(string slot, string attachment)
        {
            skeleton.SetAttachment(slot, attachment);
            lastSlot = slot;
        }

        public void Tint(Color colour)
        {
            Sinew.Slot slot = skeleton.FindSlot(lastSlot);
            slot.r = colour.r;
            slot.g = colour.g;
            slot.b = colour.b;
        }

        public bool HasAttachment(string slot, string name)
        {
            Sinew.Slot found = skeleton.FindSlot(slot);
            return found != null && found.Attachment != null &&
                   string.Equals(found.Attachment.name, name, StringComparison.Ordinal);
        }
    }
}
