using System;
using System.Collections.Generic;
using System.IO;
using System.Text;
using System.Threading;
using Sinew;

/// The reader over whole documents: the error kind of each broken one, and
/// a summary of a good one for comparison with Python's own JSON reading.
static class ReadCases
{
    /// A document of a few hundred bytes reads in milliseconds; one that
    /// takes this long has found a path that is not linear, or a loop.
    const int kSlowMilliseconds = 2000;

    public static int Run(string directory)
    {
        string[] files = Directory.GetFiles(directory, "*.json");
        Array.Sort(files, StringComparer.Ordinal);
        foreach (string file in files)
        {
            string result = "ok";
            Thread reading = new Thread(() =>
            {
                try
                {
                    new SkeletonJson(new ProbeAttachmentLoader()).ReadSkeletonData(file);
                }
                catch (Exception e)
                {
                    result = e.GetType().Name + " " + e.Message.Replace('\n', ' ');
                }
            });
            // A reading that never ends must not keep the probe alive.
            reading.IsBackground = true;
            reading.Start();
            if (!reading.Join(kSlowMilliseconds))
            {
                Console.WriteLine(Path.GetFileName(file) + " Slow still reading after " + kSlowMilliseconds + " ms");
                return 1;
            }
            Console.WriteLine(Path.GetFileName(file) + " " + result);
        }
        return 0;
    }

    public static int Summary(string file)
    {
        SkeletonData data = new SkeletonJson(new ProbeAttachmentLoader()).ReadSkeletonData(file);
        Dictionary<string, object> summary = new Dictionary<string, object>();
        List<object> bones = new List<object>();
        foreach (BoneData bone in data.bones) bones.Add(bone.name + "<" + (bone.parent == null ? "" : bone.parent.name));
        summary["bones"] = bones;
        List<object> slots = new List<object>();
        foreach (SlotData slot in data.slots) slots.Add(slot.name + "@" + slot.boneData.name + "=" + (slot.attachmentName ?? "null"));
        summary["slots"] = slots;
        Dictionary<string, object> skins = new Dictionary<string, object>();
        foreach (Skin skin in data.skins)
        {
            List<object> entries = new List<object>();
            for (int i = 0; i < skin.Count; i++)
                entries.Add(skin.KeyAt(i).slotIndex + "/" + skin.KeyAt(i).name + "/" + skin.AttachmentAt(i).GetType().Name);
            skins[skin.name] = entries;
        }
        summary["skins"] = skins;
        summary["defaultSkin"] = data.defaultSkin == null ? null : data.defaultSkin.name;
        List<object> events = new List<object>();
        foreach (EventData e in data.events) events.Add(e.name);
        summary["events"] = events;
        List<object> ik = new List<object>();
        foreach (IkConstraintData c in data.ikConstraints) ik.Add(c.name + ":" + c.bones.Count + ":" + c.bendDirection);
        summary["ik"] = ik;
        Dictionary<string, object> animations = new Dictionary<string, object>();
        foreach (Sinew.Animation animation in data.animations)
        {
            List<object> timelines = new List<object>();
            foreach (Timeline timeline in animation.timelines) timelines.Add(TimelineText(timeline));
            Dictionary<string, object> a = new Dictionary<string, object>();
            a["duration"] = animation.duration;
            a["timelines"] = timelines;
            animations[animation.name] = a;
        }
        summary["animations"] = animations;
        Console.WriteLine(Json.Serialize(summary));
        return 0;
    }

    static string TimelineText(Timeline timeline)
    {
        CurveTimeline curve = timeline as CurveTimeline;
        if (curve != null) return timeline.GetType().Name + ":" + curve.FrameCount;
        AttachmentTimeline attachment = timeline as AttachmentTimeline;
        if (attachment != null) return "AttachmentTimeline:" + attachment.FrameCount;
        EventTimeline events = timeline as EventTimeline;
        if (events != null) return "EventTimeline:" + events.FrameCount;
        DrawOrderTimeline drawOrder = timeline as DrawOrderTimeline;
        if (drawOrder != null) return "DrawOrderTimeline:" + drawOrder.FrameCount;
        FlipXTimeline flip = (FlipXTimeline)timeline;
        return timeline.GetType().Name + ":" + flip.FrameCount;
    }
}
