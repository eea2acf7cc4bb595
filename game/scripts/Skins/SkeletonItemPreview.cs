using System;
using System.Collections.Generic;
using Catalogue;
using Enums;
using VeltoEngine;

namespace Skins
{
    /// Dresses a preview figure in the items a skeleton carries itself
    /// (classes 0 to 3); other items are passed over.
    public class SkeletonItemPreview : MonoBehaviour
    {
        static readonly VornSkinItemClass[] Carried =
        {
            VornSkinItemClass.Class01, VornSkinItemClass.Class03, VornSkinItemClass.Class00, VornSkinItemClass.Class02,
        };

        public SkeletonAnimation skeletonComponent;

        void Start()
        {
            skeletonComponent = GetComponent<SkeletonAnimation>();
        }

        public void ApplyItems(List<VornSkinItem> items)
        {
            foreach (VornSkinItem item in items)
            {
                VornSkinItemClass itemClass = CatalogueItems.GetItemClass(item);
                if (Array.IndexOf(Carried, itemClass) < 0)
                    continue;
                foreach (SkinSlot slot in CatalogueItems.GetSlots(itemClass))
                    if (slot.Attachments.ContainsKey(item))
                        skeletonComponent.skeleton.SetAttachment(slot.Name, slot.GetAttachment(item));
            }
        }
    }
}
