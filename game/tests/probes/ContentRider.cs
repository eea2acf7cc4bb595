using System.Collections.Generic;
using Catalogue;
using Enums;
using VeltoEngine;
using Worlds;

namespace GameProbes
{
    /// Holds the rider's skeleton, as the runtime read it from the Data
    /// folder, to the names the game's code asks of it: every slot of the
    /// catalogue's table and each item's picture there, the flag-bearers'
    /// pictures for every world and medal, the closed eyes, the flag slot,
    /// a skin per world and every animation the scripts play. Logs
    /// "ContentRider missing KIND NAME" for each name it lacks and
    /// "ContentRider checked slots=N pictures=P animations=A skins=S".
    static class ContentRider
    {
        static readonly string[] Animations =
        {
            Rider.VornAnimator.startLoopName, Rider.VornAnimator.activeLoopName, Rider.VornAnimator.takeOffName,
            Rider.VornAnimator.airLoopName, Rider.VornAnimator.spinForwardStartName,
            Rider.VornAnimator.spinForwardLoopName, Rider.VornAnimator.spinBackStartName,
            Rider.VornAnimator.spinBackLoopName, Rider.VornAnimator.pushOffName,
            "intro-idle", "intro-cheer", "intro-idle-b", "intro-wave-b", "intro-clap-b",
            "wave", "cheer", "jump", "nod", "menu-enter", "menu-idle", "pose-stand", "pose-turn", "idle",
            "award_in", "award_idle",
        };

        public static void Audit(GameObject rider)
        {
            SkeletonAnimation figure = rider == null ? null : rider.GetComponent<SkeletonAnimation>();
            if (figure == null || figure.skeleton == null)
            {
                Debug.Log("ContentRider missing skeleton Rider");
                return;
            }
            Sinew.Skeleton pose = figure.skeleton;
            if (CatalogueItems.Instance == null)
                CatalogueItems.EnsureLoaded(new CatalogueItems());
            int slots = 0, pictures = 0;
            foreach (KeyValuePair<VornSkinItemClass, List<SkinSlot>> entry in CatalogueItems.Slots)
                foreach (SkinSlot slot in entry.Value)
                {
                    slots++;
                    if (pose.FindSlot(slot.Name) == null)
                        Debug.Log("ContentRider missing slot " + slot.Name);
                    foreach (KeyValuePair<VornSkinItem, string> shown in slot.Attachments)
                    {
                        string picture = slot.GetAttachment(shown.Key);
                        if (picture == null)
                            continue;
                        pictures++;
                        Picture(pose, slot.Name, picture);
                    }
                }
            for (int world = 0; world <= 3; world++)
                for (int medal = 1; medal <= 3; medal++)
                    foreach (KeyValuePair<string, string> worn in MedalRules.FlagbearerAttachments((World)world, (Medal)medal))
                        if (worn.Value != null)
                        {
                            pictures++;
                            Picture(pose, worn.Key, worn.Value);
                        }
            Picture(pose, Skins.VornSkinApplier.BlinkSlotNameA, Skins.VornSkinApplier.BlinkClosedA);
            Picture(pose, Skins.VornSkinApplier.BlinkSlotNameB, Skins.VornSkinApplier.BlinkClosedB);
            pictures += 2;
            foreach (string name in Animations)
                if (pose.data.FindAnimation(name) == null)
                    Debug.Log("ContentRider missing animation " + name);
            int skins = 0;
            for (int world = 0; world <= 3; world++)
            {
                string name = ((World)world).ToString().ToLowerInvariant();
                skins++;
                if (pose.data.FindSkin(name) == null)
                    Debug.Log("ContentRider missing skin " + name);
            }
            Debug.Log("ContentRider checked slots=" + slots + " pictures=" + pictures + " animations=" +
                      Animations.Length + " skins=" + skins + " skeletonSlots=" + pose.slots.Count +
                      " shown=" + Shown(pose) + " animation=" + figure.AnimationName);
        }

        static void Picture(Sinew.Skeleton pose, string slot, string picture)
        {
            if (pose.FindSlot(slot) == null || pose.GetAttachment(slot, picture) == null)
                Debug.Log("ContentRider missing picture " + slot + "/" + picture);
        }

        /// The slots that show a picture now.
        static int Shown(Sinew.Skeleton pose)
        {
            int count = 0;
            foreach (Sinew.Slot slot in pose.slots)
                if (slot.Attachment != null)
                    count++;
            return count;
        }
    }
}
