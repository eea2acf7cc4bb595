using System;
using System.Collections.Generic;
using Map = System.Collections.Generic.Dictionary<string, object>;

namespace Sinew
{
    /// The animations section: one Animation per entry, its timelines in the
    /// order slots, bones, IK, deform, draw order, events.
    public partial class SkeletonJson
    {
        void ReadAnimation(string name, Map map, SkeletonData skeletonData)
        {
            List<Timeline> timelines = new List<Timeline>();
            float duration = 0;
            float scale = m_Scale;

            if (map.ContainsKey(SkeletonKeys.Slots))
            {
                foreach (KeyValuePair<string, object> entry in (Map)map[SkeletonKeys.Slots])
                {
                    string slotName = entry.Key;
                    int slotIndex = skeletonData.FindSlotIndex(slotName);
                    foreach (KeyValuePair<string, object> timelineEntry in (Map)entry.Value)
                    {
                        List<object> values = (List<object>)timelineEntry.Value;
                        string timelineName = timelineEntry.Key;
                        if (timelineName == SkeletonKeys.Color)
                        {
                            ColorTimeline timeline = new ColorTimeline(values.Count);
                            timeline.slotIndex = slotIndex;
                            int frameIndex = 0;
                            foreach (Map valueMap in values)
                            {
                                float time = (float)valueMap[SkeletonKeys.Time];
                                string c = (string)valueMap[SkeletonKeys.Color];
                                timeline.SetFrame(frameIndex, time, ParseColorChannel(c, 0), ParseColorChannel(c, 1),
                                    ParseColorChannel(c, 2), ParseColorChannel(c, 3));
                                ReadCurve(timeline, frameIndex, valueMap);
                                frameIndex++;
                            }
                            timelines.Add(timeline);
                            duration = Math.Max(duration, timeline.frames[timeline.FrameCount * ColorTimeline.Stride - ColorTimeline.Stride]);
                        }
                        else if (timelineName == SkeletonKeys.Attachment)
                        {
                            AttachmentTimeline timeline = new AttachmentTimeline(values.Count);
                            timeline.slotIndex = slotIndex;
                            int frameIndex = 0;
                            foreach (Map valueMap in values)
                            {
                                float time = (float)valueMap[SkeletonKeys.Time];
                                timeline.SetFrame(frameIndex++, time, (string)valueMap[SkeletonKeys.Name]);
                            }
                            timelines.Add(timeline);
                            duration = Math.Max(duration, timeline.frames[timeline.FrameCount - 1]);
                        }
                        else
                            throw new Exception(TimelineKindText + timelineName + TimelineForText + slotName + TimelineCloseText);
                    }
                }
            }

            if (map.ContainsKey(SkeletonKeys.Bones))
            {
                foreach (KeyValuePair<string, object> entry in (Map)map[SkeletonKeys.Bones])
                {
                    string boneName = entry.Key;
                    int boneIndex = skeletonData.FindBoneIndex(boneName);
                    if (boneIndex == -1) throw new Exception("Bone not found: " + boneName);
                    foreach (KeyValuePair<string, object> timelineEntry in (Map)entry.Value)
                    {
                        List<object> values = (List<object>)timelineEntry.Value;
                        string timelineName = timelineEntry.Key;
                        if (timelineName == SkeletonKeys.Rotate)
                        {
                            RotateTimeline timeline = new RotateTimeline(values.Count);
                            timeline.boneIndex = boneIndex;
                            int frameIndex = 0;
                            foreach (Map valueMap in values)
                            {
                                float time = (float)valueMap[SkeletonKeys.Time];
                                timeline.SetFrame(frameIndex, time, (float)valueMap[SkeletonKeys.Angle]);
                                ReadCurve(timeline, frameIndex, valueMap);
                                frameIndex++;
                            }
                            timelines.Add(timeline);
                            duration = Math.Max(duration, timeline.frames[timeline.FrameCount * RotateTimeline.Stride - RotateTimeline.Stride]);
                        }
                        else if (timelineName == SkeletonKeys.Translate || timelineName == SkeletonKeys.Scale)
                        {
                            TranslateTimeline timeline;
                            float timelineScale = 1;
                            if (timelineName == SkeletonKeys.Scale)
                                timeline = new ScaleTimeline(values.Count);
                            else
                            {
                                timeline = new TranslateTimeline(values.Count);
                                timelineScale = scale;
                            }
                            timeline.boneIndex = boneIndex;
                            int frameIndex = 0;
                            foreach (Map valueMap in values)
                            {
                                float time = (float)valueMap[SkeletonKeys.Time];
                                float x = GetFloat(valueMap, SkeletonKeys.X, 0), y = GetFloat(valueMap, SkeletonKeys.Y, 0);
                                timeline.SetFrame(frameIndex, time, x * timelineScale, y * timelineScale);
                                ReadCurve(timeline, frameIndex, valueMap);
                                frameIndex++;
                            }
                            timelines.Add(timeline);
                            duration = Math.Max(duration, timeline.frames[timeline.FrameCount * TranslateTimeline.Stride - TranslateTimeline.Stride]);
                        }
                        else if (timelineName == SkeletonKeys.FlipX || timelineName == SkeletonKeys.FlipY)
                        {
                            bool x = timelineName == SkeletonKeys.FlipX;
                            FlipXTimeline timeline = x ? new FlipXTimeline(values.Count) : new FlipYTimeline(values.Count);
                            timeline.boneIndex = boneIndex;
                            string field = x ? SkeletonKeys.X : SkeletonKeys.Y;
                            int frameIndex = 0;
                            foreach (Map valueMap in values)
                            {
                                float time = (float)valueMap[SkeletonKeys.Time];
                                timeline.SetFrame(frameIndex++, time, GetBoolean(valueMap, field, false));
                            }
                            timelines.Add(timeline);
                            duration = Math.Max(duration, timeline.frames[timeline.FrameCount * 2 - 2]);
                        }
                        else
                            throw new Exception(TimelineKindText + timelineName + TimelineForText + boneName + TimelineCloseText);
                    }
                }
            }

            if (map.ContainsKey(SkeletonKeys.Ik))
            {
                foreach (KeyValuePair<string, object> entry in (Map)map[SkeletonKeys.Ik])
                {
                    IkConstraintData ikConstraint = skeletonData.FindIkConstraint(entry.Key);
                    List<object> values = (List<object>)entry.Value;
                    IkConstraintTimeline timeline = new IkConstraintTimeline(values.Count);
                    timeline.ikConstraintIndex = skeletonData.ikConstraints.IndexOf(ikConstraint);
                    int frameIndex = 0;
                    foreach (Map valueMap in values)
                    {
                        float time = (float)valueMap[SkeletonKeys.Time];
                        float mix = GetFloat(valueMap, SkeletonKeys.Mix, 1);
                        bool bendPositive = GetBoolean(valueMap, SkeletonKeys.BendPositive, true);
                        timeline.SetFrame(frameIndex, time, mix, bendPositive ? 1 : -1);
                        ReadCurve(timeline, frameIndex, valueMap);
                        frameIndex++;
                    }
                    timelines.Add(timeline);
                    duration = Math.Max(duration, timeline.frames[timeline.FrameCount * IkConstraintTimeline.Stride - IkConstraintTimeline.Stride]);
                }
            }

            if (map.ContainsKey(SkeletonKeys.Deform))
            {
                foreach (KeyValuePair<string, object> deformEntry in (Map)map[SkeletonKeys.Deform])
                {
                    Skin skin = skeletonData.FindSkin(deformEntry.Key);
                    foreach (KeyValuePair<string, object> slotEntry in (Map)deformEntry.Value)
                    {
                        int slotIndex = skeletonData.FindSlotIndex(slotEntry.Key);
                        foreach (KeyValuePair<string, object> meshEntry in (Map)slotEntry.Value)
                        {
                            List<object> values = (List<object>)meshEntry.Value;
                            FfdTimeline timeline = new FfdTimeline(values.Count);
                            if (skin == null) throw new Exception("Deform skin not found: " + deformEntry.Key);
                            Attachment attachment = skin.GetAttachment(slotIndex, meshEntry.Key);
                            if (attachment == null) throw new Exception("Deform attachment not found: " + meshEntry.Key);
                            timeline.slotIndex = slotIndex;
                            timeline.attachment = attachment;

                            MeshAttachment mesh = attachment as MeshAttachment;
                            int vertexCount = mesh != null ? mesh.vertices.Length : ((SkinnedMeshAttachment)attachment).weights.Length / 3 * 2;

                            int frameIndex = 0;
                            foreach (Map valueMap in values)
                            {
                                float[] vertices;
                                if (!valueMap.ContainsKey(SkeletonKeys.Vertices))
                                    vertices = mesh != null ? mesh.vertices : new float[vertexCount];
                                else
                                {
                                    List<object> verticesValue = (List<object>)valueMap[SkeletonKeys.Vertices];
                                    vertices = new float[vertexCount];
                                    int start = GetInt(valueMap, SkeletonKeys.Offset, 0);
                                    if (scale == 1)
                                    {
                                        for (int i = 0, n = verticesValue.Count; i < n; i++)
                                            vertices[i + start] = (float)verticesValue[i];
                                    }
                                    else
                                    {
                                        for (int i = 0, n = verticesValue.Count; i < n; i++)
                                            vertices[i + start] = (float)verticesValue[i] * scale;
                                    }
                                    if (mesh != null)
                                    {
                                        float[] meshVertices = mesh.vertices;
                                        for (int i = 0; i < vertexCount; i++) vertices[i] += meshVertices[i];
                                    }
                                }
                                float time = (float)valueMap[SkeletonKeys.Time];
                                timeline.SetFrame(frameIndex, time, vertices);
                                ReadCurve(timeline, frameIndex, valueMap);
                                frameIndex++;
                            }
                            timelines.Add(timeline);
                            duration = Math.Max(duration, timeline.frames[timeline.FrameCount - 1]);
                        }
                    }
                }
            }

            string drawOrderKey = map.ContainsKey(SkeletonKeys.DrawOrder) ? SkeletonKeys.DrawOrder
                : map.ContainsKey(SkeletonKeys.DrawOrderAlternate) ? SkeletonKeys.DrawOrderAlternate : null;
            if (drawOrderKey != null)
            {
                List<object> values = (List<object>)map[drawOrderKey];
                DrawOrderTimeline timeline = new DrawOrderTimeline(values.Count);
                int slotCount = skeletonData.slots.Count;
                int frameIndex = 0;
                foreach (Map drawOrderMap in values)
                {
                    int[] drawOrder = null;
                    if (drawOrderMap.ContainsKey(SkeletonKeys.Offsets))
                    {
                        List<object> offsets = (List<object>)drawOrderMap[SkeletonKeys.Offsets];
                        drawOrder = new int[slotCount];
                        for (int i = slotCount - 1; i >= 0; i--) drawOrder[i] = -1;
                        int[] unchanged = new int[slotCount - offsets.Count];
                        int originalIndex = 0, unchangedIndex = 0;
                        foreach (Map offsetMap in offsets)
                        {
                            string slotName = (string)offsetMap[SkeletonKeys.Slot];
                            int slotIndex = skeletonData.FindSlotIndex(slotName);
                            if (slotIndex == -1) throw new Exception(SinewTexts.SlotNotFound + slotName);
                            while (originalIndex != slotIndex) unchanged[unchangedIndex++] = originalIndex++;
                            drawOrder[originalIndex + (int)(float)offsetMap[SkeletonKeys.Offset]] = originalIndex++;
                        }
                        while (originalIndex < slotCount) unchanged[unchangedIndex++] = originalIndex++;
                        for (int i = slotCount - 1; i >= 0; i--)
                            if (drawOrder[i] == -1) drawOrder[i] = unchanged[--unchangedIndex];
                    }
                    timeline.SetFrame(frameIndex++, (float)drawOrderMap[SkeletonKeys.Time], drawOrder);
                }
                timelines.Add(timeline);
                duration = Math.Max(duration, timeline.frames[timeline.FrameCount - 1]);
            }

            if (map.ContainsKey(SkeletonKeys.Events))
            {
                List<object> eventsMap = (List<object>)map[SkeletonKeys.Events];
                EventTimeline timeline = new EventTimeline(eventsMap.Count);
                int frameIndex = 0;
                foreach (Map eventMap in eventsMap)
                {
                    string eventName = (string)eventMap[SkeletonKeys.Name];
                    EventData eventData = skeletonData.FindEvent(eventName);
                    if (eventData == null) throw new Exception("Event not found: " + eventName);
                    Event e = new Event(eventData);
                    e.intValue = GetInt(eventMap, SkeletonKeys.Int, eventData.intValue);
                    e.floatValue = GetFloat(eventMap, SkeletonKeys.Float, eventData.floatValue);
                    e.stringValue = GetString(eventMap, SkeletonKeys.String, eventData.stringValue);
                    timeline.SetFrame(frameIndex++, (float)eventMap[SkeletonKeys.Time], e);
                }
                timelines.Add(timeline);
                duration = Math.Max(duration, timeline.frames[timeline.FrameCount - 1]);
            }

            timelines.TrimExcess();
            skeletonData.animations.Add(new Animation(name, timelines, duration));
        }

        const string TimelineKindText = "Invalid timeline kind ";
        const string TimelineForText = " for ";
        const string TimelineCloseText = ".";

        /// Absent or unknown: linear; the stepped word: stepped; four numbers: Bezier.
        void ReadCurve(CurveTimeline timeline, int frameIndex, Map valueMap)
        {
            if (!valueMap.ContainsKey(SkeletonKeys.Curve)) return;
            object curveObject = valueMap[SkeletonKeys.Curve];
            if (curveObject == null) throw new NullReferenceException("A curve cannot be null.");
            if (curveObject.Equals(SkeletonKeys.Stepped))
                timeline.SetStepped(frameIndex);
            else
            {
                List<object> curve = curveObject as List<object>;
                if (curve != null)
                    timeline.SetCurve(frameIndex, (float)curve[0], (float)curve[1], (float)curve[2], (float)curve[3]);
            }
        }
    }
}
