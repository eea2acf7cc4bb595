using System;
using System.Collections.Generic;
using System.IO;
using Sinew;
using VeltoEngine;
using AnimationState = Sinew.AnimationState;

namespace RiderBench
{
    /// Riders of the rider document, each running "run" looped with a fade
    /// to "jump" and back every two seconds, and events firing: Update poses
    /// them, LateUpdate turns each shown region into the vertex, colour and
    /// uv arrays a mesh takes. Bare does the same arithmetic over flat
    /// arrays: bone matrices from the same angles, the same corner
    /// transforms and colour products.
    public static class Frames
    {
        const float FrameSeconds = 1f / 60f;
        static Skeleton[] s_Skeletons;
        static AnimationState[] s_States;
        static Vector3[] s_Vertices;
        static Color32[] s_Colors;
        static Vector2[] s_Uvs;
        static readonly float[] s_World = new float[8];
        static int s_Events;
        static bool s_Switching = true;
        static Sinew.Animation s_Run, s_Jump;

        // The bare loop's flat arrays, one row per bone and per region.
        static int[] s_Parent;
        static float[] s_X, s_Y, s_Rotation, s_ScaleX, s_ScaleY, s_M;
        static int[] s_RegionBone;
        static float[] s_Offsets, s_RegionColor, s_RegionUvs;
        static float s_Turn;

        public static int Prepare(string document, int riders)
        {
            SkeletonData data = new SkeletonJson(new ProbeAttachmentLoader()).ReadSkeletonData(new StringReader(File.ReadAllText(document)));
            AnimationStateData mixes = new AnimationStateData(data);
            mixes.defaultMix = 0.2f;
            s_Run = data.FindAnimation("run");
            s_Jump = data.FindAnimation("jump");
            s_Skeletons = new Skeleton[riders];
            s_States = new AnimationState[riders];
            int vertices = 0;
            for (int i = 0; i < riders; i++)
            {
                Skeleton skeleton = new Skeleton(data);
                if (data.FindSkin("red") != null) skeleton.SetSkin("red");
                skeleton.SetSlotsToSetupPose();
                AnimationState state = new AnimationState(mixes);
                state.Event += OnEvent;
                state.SetAnimation(0, s_Run, true);
                state.Update(i * 0.1f);
                s_Skeletons[i] = skeleton;
                s_States[i] = state;
                vertices = 0;
                foreach (Slot slot in skeleton.drawOrder)
                    if (slot.Attachment is RegionAttachment) vertices += 4;
            }
            s_Vertices = new Vector3[vertices * riders];
            s_Colors = new Color32[vertices * riders];
            s_Uvs = new Vector2[vertices * riders];
            Update();
            PrepareBare(s_Skeletons[0], riders);
            return vertices;
        }

        static void OnEvent(AnimationState state, int trackIndex, Sinew.Event e) { s_Events++; }

        public static void Update()
        {
            for (int i = 0; i < s_Skeletons.Length; i++)
            {
                AnimationState state = s_States[i];
                state.Update(FrameSeconds);
                TrackEntry current = state.GetCurrent(0);
                // Every two seconds a fade between running and jumping.
                if (s_Switching && current.Time > 2)
                    state.SetAnimation(0, current.Animation == s_Run ? s_Jump : s_Run, true);
                state.Apply(s_Skeletons[i]);
                s_Skeletons[i].UpdateWorldTransform();
            }
        }

        public static void LateUpdate()
        {
            int v = 0;
            float[] world = s_World;
            for (int i = 0; i < s_Skeletons.Length; i++)
            {
                Skeleton skeleton = s_Skeletons[i];
                List<Slot> drawOrder = skeleton.drawOrder;
                for (int s = 0; s < drawOrder.Count; s++)
                {
                    Slot slot = drawOrder[s];
                    RegionAttachment region = slot.Attachment as RegionAttachment;
                    if (region == null) continue;
                    region.ComputeWorldVertices(slot.bone, world);
                    float z = s * 0.001f;
                    s_Vertices[v] = new Vector3(world[0], world[1], z);
                    s_Vertices[v + 1] = new Vector3(world[6], world[7], z);
                    s_Vertices[v + 2] = new Vector3(world[2], world[3], z);
                    s_Vertices[v + 3] = new Vector3(world[4], world[5], z);
                    float a = skeleton.a * slot.a * region.a * 255;
                    Color32 c = new Color32((byte)(skeleton.r * slot.r * region.r * a), (byte)(skeleton.g * slot.g * region.g * a),
                        (byte)(skeleton.b * slot.b * region.b * a), (byte)a);
                    s_Colors[v] = s_Colors[v + 1] = s_Colors[v + 2] = s_Colors[v + 3] = c;
                    float[] uvs = region.uvs;
                    s_Uvs[v] = new Vector2(uvs[0], uvs[1]);
                    s_Uvs[v + 1] = new Vector2(uvs[6], uvs[7]);
                    s_Uvs[v + 2] = new Vector2(uvs[2], uvs[3]);
                    s_Uvs[v + 3] = new Vector2(uvs[4], uvs[5]);
                    v += 4;
                }
            }
        }

        public static void Frame()
        {
            Update();
            LateUpdate();
        }

        static void PrepareBare(Skeleton skeleton, int riders)
        {
            List<Bone> bones = skeleton.bones;
            int n = bones.Count;
            s_Parent = new int[n];
            s_X = new float[n]; s_Y = new float[n]; s_Rotation = new float[n];
            s_ScaleX = new float[n]; s_ScaleY = new float[n];
            s_M = new float[n * 6 * riders];
            for (int b = 0; b < n; b++)
            {
                Bone bone = bones[b];
                s_Parent[b] = bone.parent == null ? -1 : bones.IndexOf(bone.parent);
                s_X[b] = bone.x; s_Y[b] = bone.y; s_Rotation[b] = bone.rotation;
                s_ScaleX[b] = bone.scaleX; s_ScaleY[b] = bone.scaleY;
            }
            List<int> regionBones = new List<int>();
            List<float> offsets = new List<float>(), colors = new List<float>(), uvs = new List<float>();
            foreach (Slot slot in skeleton.drawOrder)
            {
                RegionAttachment region = slot.Attachment as RegionAttachment;
                if (region == null) continue;
                regionBones.Add(bones.IndexOf(slot.bone));
                offsets.AddRange(region.offset);
                colors.AddRange(new float[] { slot.r * region.r, slot.g * region.g, slot.b * region.b, slot.a * region.a });
                uvs.AddRange(region.uvs);
            }
            s_RegionBone = regionBones.ToArray();
            s_Offsets = offsets.ToArray();
            s_RegionColor = colors.ToArray();
            s_RegionUvs = uvs.ToArray();
        }

        public static void Bare()
        {
            s_Turn += 0.5f;
            int n = s_Parent.Length, v = 0;
            float[] m = s_M;
            for (int i = 0; i < s_Skeletons.Length; i++)
            {
                int at = i * n * 6;
                for (int b = 0; b < n; b++)
                {
                    double radians = (s_Rotation[b] + s_Turn) * (Math.PI / 180);
                    float cos = (float)Math.Cos(radians), sin = (float)Math.Sin(radians);
                    float l00 = cos * s_ScaleX[b], l01 = -sin * s_ScaleY[b], l10 = sin * s_ScaleX[b], l11 = cos * s_ScaleY[b];
                    int o = at + b * 6, p = s_Parent[b];
                    if (p < 0)
                    {
                        m[o] = l00; m[o + 1] = l01; m[o + 2] = l10; m[o + 3] = l11; m[o + 4] = s_X[b]; m[o + 5] = s_Y[b];
                        continue;
                    }
                    int q = at + p * 6;
                    m[o + 4] = s_X[b] * m[q] + s_Y[b] * m[q + 1] + m[q + 4];
                    m[o + 5] = s_X[b] * m[q + 2] + s_Y[b] * m[q + 3] + m[q + 5];
                    m[o] = m[q] * l00 + m[q + 1] * l10; m[o + 1] = m[q] * l01 + m[q + 1] * l11;
                    m[o + 2] = m[q + 2] * l00 + m[q + 3] * l10; m[o + 3] = m[q + 2] * l01 + m[q + 3] * l11;
                }
                for (int r = 0; r < s_RegionBone.Length; r++)
                {
                    int o = at + s_RegionBone[r] * 6, k = r * 8;
                    float m00 = m[o], m01 = m[o + 1], m10 = m[o + 2], m11 = m[o + 3], x0 = m[o + 4], y0 = m[o + 5];
                    float z = r * 0.001f;
                    for (int c = 0; c < 8; c += 2)
                    {
                        float px = s_Offsets[k + c], py = s_Offsets[k + c + 1];
                        int corner = c == 0 ? 0 : c == 2 ? 2 : c == 4 ? 3 : 1;
                        s_Vertices[v + corner] = new Vector3(px * m00 + py * m01 + x0, px * m10 + py * m11 + y0, z);
                        s_Uvs[v + corner] = new Vector2(s_RegionUvs[k + c], s_RegionUvs[k + c + 1]);
                    }
                    float a = s_RegionColor[r * 4 + 3] * 255;
                    Color32 color = new Color32((byte)(s_RegionColor[r * 4] * a), (byte)(s_RegionColor[r * 4 + 1] * a),
                        (byte)(s_RegionColor[r * 4 + 2] * a), (byte)a);
                    s_Colors[v] = s_Colors[v + 1] = s_Colors[v + 2] = s_Colors[v + 3] = color;
                    v += 4;
                }
            }
        }

        /// The managed bytes the given number of steady frames allocate: no
        /// animation is started in them (each start makes its track entry).
        public static long AllocatedBytes(int frames)
        {
            // Warmed first: the first passes grow the reused lists.
            for (int f = 0; f < 300; f++) Frame();
            s_Switching = false;
            for (int i = 0; i < s_States.Length; i++) s_States[i].SetAnimation(0, s_Jump, true);
            Frame();
            for (int i = 0; i < s_States.Length; i++) s_States[i].SetAnimation(0, s_Run, true);
            Frame();
            int events = s_Events;
            long before = GC.GetAllocatedBytesForCurrentThread();
            for (int f = 0; f < frames; f++) Frame();
            long bytes = GC.GetAllocatedBytesForCurrentThread() - before;
            s_Switching = true;
            s_SpanEvents = s_Events - events;
            return bytes;
        }

        static int s_SpanEvents;

        /// The events the last allocation span fired.
        public static int Events() { return s_SpanEvents; }
    }
}
