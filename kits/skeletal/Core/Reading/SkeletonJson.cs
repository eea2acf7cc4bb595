using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Text;
using Map = System.Collections.Generic.Dictionary<string, object>;

namespace Sinew
{
    /// Reads a skeleton document into a new SkeletonData: the whole data or
    /// an error, never a part. Lengths and positions are multiplied by Scale.
    /// The document's words are SkeletonKeys (generated from skeleton-keys.json).
    public partial class SkeletonJson
    {
        readonly AttachmentLoader m_AttachmentLoader;
        float m_Scale = 1;

        public SkeletonJson(AttachmentLoader attachmentLoader)
        {
            if (attachmentLoader == null) throw new ArgumentNullException("attachmentLoader", "attachmentLoader cannot be null.");
            m_AttachmentLoader = attachmentLoader;
        }

        public SkeletonJson(Atlas atlas) : this(new AtlasAttachmentLoader(atlas)) { }

        public float Scale { get { return m_Scale; } set { m_Scale = value; } }

        public SkeletonData ReadSkeletonData(string path)
        {
            using (StreamReader reader = new StreamReader(path, Encoding.UTF8, true))
            {
                SkeletonData skeletonData = ReadSkeletonData(reader);
                skeletonData.name = Path.GetFileNameWithoutExtension(path);
                return skeletonData;
            }
        }

        public SkeletonData ReadSkeletonData(TextReader reader)
        {
            if (reader == null) throw new ArgumentNullException("reader", "reader cannot be null.");
            float scale = m_Scale;
            SkeletonData skeletonData = new SkeletonData();

            Map root = Json.Deserialize(reader) as Map;
            if (root == null) throw new Exception("Invalid JSON.");

            if (root.ContainsKey(SkeletonKeys.Header))
            {
                Map header = (Map)root[SkeletonKeys.Header];
                skeletonData.hash = (string)header[SkeletonKeys.Hash];
                skeletonData.version = (string)header[SkeletonKeys.Version];
                skeletonData.width = GetFloat(header, SkeletonKeys.Width, 0);
                skeletonData.height = GetFloat(header, SkeletonKeys.Height, 0);
            }

            foreach (Map boneMap in (List<object>)root[SkeletonKeys.Bones])
            {
                BoneData parent = null;
                if (boneMap.ContainsKey(SkeletonKeys.Parent))
                {
                    string parentName = (string)boneMap[SkeletonKeys.Parent];
                    parent = skeletonData.FindBone(parentName);
                    if (parent == null) throw new Exception("Parent bone not found: " + parentName);
                }
                BoneData boneData = new BoneData((string)boneMap[SkeletonKeys.Name], parent);
                boneData.length = GetFloat(boneMap, SkeletonKeys.Length, 0) * scale;
                boneData.x = GetFloat(boneMap, SkeletonKeys.X, 0) * scale;
                boneData.y = GetFloat(boneMap, SkeletonKeys.Y, 0) * scale;
                boneData.rotation = GetFloat(boneMap, SkeletonKeys.Rotation, 0);
                boneData.scaleX = GetFloat(boneMap, SkeletonKeys.ScaleX, 1);
                boneData.scaleY = GetFloat(boneMap, SkeletonKeys.ScaleY, 1);
                boneData.flipX = GetBoolean(boneMap, SkeletonKeys.FlipX, false);
                boneData.flipY = GetBoolean(boneMap, SkeletonKeys.FlipY, false);
                boneData.inheritScale = GetBoolean(boneMap, SkeletonKeys.InheritScale, true);
                boneData.inheritRotation = GetBoolean(boneMap, SkeletonKeys.InheritRotation, true);
                skeletonData.bones.Add(boneData);
            }

            if (root.ContainsKey(SkeletonKeys.Ik))
            {
                foreach (Map ikMap in (List<object>)root[SkeletonKeys.Ik])
                {
                    IkConstraintData ikData = new IkConstraintData((string)ikMap[SkeletonKeys.Name]);
                    foreach (object boneName in (List<object>)ikMap[SkeletonKeys.Bones])
                    {
                        BoneData bone = skeletonData.FindBone((string)boneName);
                        if (bone == null) throw new Exception("IK bone not found: " + boneName);
                        ikData.bones.Add(bone);
                    }
                    string targetName = (string)ikMap[SkeletonKeys.Target];
                    ikData.target = skeletonData.FindBone(targetName);
                    if (ikData.target == null) throw new Exception("Target bone not found: " + targetName);
                    ikData.bendDirection = GetBoolean(ikMap, SkeletonKeys.BendPositive, true) ? 1 : -1;
                    ikData.mix = GetFloat(ikMap, SkeletonKeys.Mix, 1);
                    skeletonData.ikConstraints.Add(ikData);
                }
            }

            if (root.ContainsKey(SkeletonKeys.Slots))
            {
                foreach (Map slotMap in (List<object>)root[SkeletonKeys.Slots])
                {
                    string slotName = (string)slotMap[SkeletonKeys.Name];
                    string boneName = (string)slotMap[SkeletonKeys.Bone];
                    BoneData boneData = skeletonData.FindBone(boneName);
                    if (boneData == null) throw new Exception("Slot bone not found: " + boneName);
                    SlotData slotData = new SlotData(slotName, boneData);
                    if (slotMap.ContainsKey(SkeletonKeys.Color))
                    {
                        string color = (string)slotMap[SkeletonKeys.Color];
                        slotData.r = ParseColorChannel(color, 0);
                        slotData.g = ParseColorChannel(color, 1);
                        slotData.b = ParseColorChannel(color, 2);
                        slotData.a = ParseColorChannel(color, 3);
                    }
                    if (slotMap.ContainsKey(SkeletonKeys.Attachment))
                        slotData.attachmentName = (string)slotMap[SkeletonKeys.Attachment];
                    if (slotMap.ContainsKey(SkeletonKeys.Additive))
                        slotData.additiveBlending = (bool)slotMap[SkeletonKeys.Additive];
                    skeletonData.slots.Add(slotData);
                }
            }

            if (root.ContainsKey(SkeletonKeys.Skins))
            {
                foreach (KeyValuePair<string, object> entry in (Map)root[SkeletonKeys.Skins])
                {
                    Skin skin = new Skin(entry.Key);
                    foreach (KeyValuePair<string, object> slotEntry in (Map)entry.Value)
                    {
                        int slotIndex = skeletonData.FindSlotIndex(slotEntry.Key);
                        foreach (KeyValuePair<string, object> attachmentEntry in (Map)slotEntry.Value)
                        {
                            Attachment attachment = ReadAttachment(skin, attachmentEntry.Key, (Map)attachmentEntry.Value);
                            if (attachment != null) skin.AddAttachment(slotIndex, attachmentEntry.Key, attachment);
                        }
                    }
                    skeletonData.skins.Add(skin);
                    if (skin.name == SkeletonKeys.DefaultSkin) skeletonData.defaultSkin = skin;
                }
            }

            if (root.ContainsKey(SkeletonKeys.Events))
            {
                foreach (KeyValuePair<string, object> entry in (Map)root[SkeletonKeys.Events])
                {
                    Map eventMap = (Map)entry.Value;
                    EventData eventData = new EventData(entry.Key);
                    eventData.intValue = GetInt(eventMap, SkeletonKeys.Int, 0);
                    eventData.floatValue = GetFloat(eventMap, SkeletonKeys.Float, 0);
                    eventData.stringValue = GetString(eventMap, SkeletonKeys.String, null);
                    skeletonData.events.Add(eventData);
                }
            }

            if (root.ContainsKey(SkeletonKeys.Animations))
            {
                foreach (KeyValuePair<string, object> entry in (Map)root[SkeletonKeys.Animations])
                    ReadAnimation(entry.Key, (Map)entry.Value, skeletonData);
            }

            skeletonData.bones.TrimExcess();
            skeletonData.slots.TrimExcess();
            skeletonData.skins.TrimExcess();
            skeletonData.animations.TrimExcess();
            return skeletonData;
        }

        public Attachment ReadAttachment(Skin skin, string name, Map map)
        {
            if (map.ContainsKey(SkeletonKeys.Name)) name = (string)map[SkeletonKeys.Name];
            AttachmentType type = AttachmentType.Region;
            if (map.ContainsKey(SkeletonKeys.Type)) type = ParseAttachmentType((string)map[SkeletonKeys.Type]);
            string path = name;
            if (map.ContainsKey(SkeletonKeys.Path)) path = (string)map[SkeletonKeys.Path];
            float scale = m_Scale;

            switch (type)
            {
                case AttachmentType.Region:
                {
                    RegionAttachment region = m_AttachmentLoader.NewRegionAttachment(skin, name, path);
                    if (region == null) return null;
                    region.path = path;
                    region.x = GetFloat(map, SkeletonKeys.X, 0) * scale;
                    region.y = GetFloat(map, SkeletonKeys.Y, 0) * scale;
                    region.scaleX = GetFloat(map, SkeletonKeys.ScaleX, 1);
                    region.scaleY = GetFloat(map, SkeletonKeys.ScaleY, 1);
                    region.rotation = GetFloat(map, SkeletonKeys.Rotation, 0);
                    region.width = GetFloat(map, SkeletonKeys.Width, 32) * scale;
                    region.height = GetFloat(map, SkeletonKeys.Height, 32) * scale;
                    region.UpdateOffset();
                    if (map.ContainsKey(SkeletonKeys.Color))
                    {
                        string color = (string)map[SkeletonKeys.Color];
                        region.r = ParseColorChannel(color, 0);
                        region.g = ParseColorChannel(color, 1);
                        region.b = ParseColorChannel(color, 2);
                        region.a = ParseColorChannel(color, 3);
                    }
                    return region;
                }
                case AttachmentType.Mesh:
                {
                    MeshAttachment mesh = m_AttachmentLoader.NewMeshAttachment(skin, name, path);
                    if (mesh == null) return null;
                    mesh.path = path;
                    mesh.vertices = GetFloatArray(map, SkeletonKeys.Vertices, scale);
                    mesh.triangles = GetIntArray(map, SkeletonKeys.Triangles);
                    mesh.regionUVs = GetFloatArray(map, SkeletonKeys.Uvs, 1);
                    mesh.UpdateUVs();
                    if (map.ContainsKey(SkeletonKeys.Color))
                    {
                        string color = (string)map[SkeletonKeys.Color];
                        mesh.r = ParseColorChannel(color, 0);
                        mesh.g = ParseColorChannel(color, 1);
                        mesh.b = ParseColorChannel(color, 2);
                        mesh.a = ParseColorChannel(color, 3);
                    }
                    mesh.hullLength = GetInt(map, SkeletonKeys.Hull, 0) * 2;
                    if (map.ContainsKey(SkeletonKeys.Edges)) mesh.edges = GetIntArray(map, SkeletonKeys.Edges);
                    mesh.width = GetInt(map, SkeletonKeys.Width, 0) * scale;
                    mesh.height = GetInt(map, SkeletonKeys.Height, 0) * scale;
                    return mesh;
                }
                case AttachmentType.SkinnedMesh:
                {
                    SkinnedMeshAttachment mesh = m_AttachmentLoader.NewSkinnedMeshAttachment(skin, name, path);
                    if (mesh == null) return null;
                    mesh.path = path;
                    float[] uvs = GetFloatArray(map, SkeletonKeys.Uvs, 1);
                    float[] vertices = GetFloatArray(map, SkeletonKeys.Vertices, 1);
                    List<float> weights = new List<float>(uvs.Length * 3 * 3);
                    List<int> bones = new List<int>(uvs.Length * 3);
                    for (int i = 0, n = vertices.Length; i < n; )
                    {
                        int boneCount = (int)vertices[i++];
                        bones.Add(boneCount);
                        for (int end = i + boneCount * 4; i < end; i += 4)
                        {
                            bones.Add((int)vertices[i]);
                            weights.Add(vertices[i + 1] * scale);
                            weights.Add(vertices[i + 2] * scale);
                            weights.Add(vertices[i + 3]);
                        }
                    }
                    mesh.bones = bones.ToArray();
                    mesh.weights = weights.ToArray();
                    mesh.triangles = GetIntArray(map, SkeletonKeys.Triangles);
                    mesh.regionUVs = uvs;
                    mesh.UpdateUVs();
                    if (map.ContainsKey(SkeletonKeys.Color))
                    {
                        string color = (string)map[SkeletonKeys.Color];
                        mesh.r = ParseColorChannel(color, 0);
                        mesh.g = ParseColorChannel(color, 1);
                        mesh.b = ParseColorChannel(color, 2);
                        mesh.a = ParseColorChannel(color, 3);
                    }
                    mesh.hullLength = GetInt(map, SkeletonKeys.Hull, 0) * 2;
                    if (map.ContainsKey(SkeletonKeys.Edges)) mesh.edges = GetIntArray(map, SkeletonKeys.Edges);
                    mesh.width = GetInt(map, SkeletonKeys.Width, 0) * scale;
                    mesh.height = GetInt(map, SkeletonKeys.Height, 0) * scale;
                    return mesh;
                }
                case AttachmentType.BoundingBox:
                {
                    BoundingBoxAttachment box = m_AttachmentLoader.NewBoundingBoxAttachment(skin, name);
                    if (box == null) return null;
                    box.vertices = GetFloatArray(map, SkeletonKeys.Vertices, scale);
                    return box;
                }
            }
            return null;
        }

        /// The kind's document word, or its decimal value.
        static AttachmentType ParseAttachmentType(string text)
        {
            switch (text)
            {
                case SkeletonKeys.KindRegion: return AttachmentType.Region;
                case SkeletonKeys.KindBoundingBox: return AttachmentType.BoundingBox;
                case SkeletonKeys.KindMesh: return AttachmentType.Mesh;
                case SkeletonKeys.KindSkinnedMesh: return AttachmentType.SkinnedMesh;
            }
            int value;
            if (text != null && int.TryParse(text, NumberStyles.AllowLeadingSign, CultureInfo.InvariantCulture, out value))
                return (AttachmentType)value;
            throw new ArgumentException("Unknown attachment type: " + text);
        }

        public static float[] GetFloatArray(Map map, string name, float scale)
        {
            List<object> list = (List<object>)map[name];
            float[] values = new float[list.Count];
            if (scale == 1)
            {
                for (int i = 0; i < values.Length; i++) values[i] = (float)list[i];
            }
            else
            {
                for (int i = 0; i < values.Length; i++) values[i] = (float)list[i] * scale;
            }
            return values;
        }

        public static int[] GetIntArray(Map map, string name)
        {
            List<object> list = (List<object>)map[name];
            int[] values = new int[list.Count];
            for (int i = 0; i < values.Length; i++) values[i] = (int)(float)list[i];
            return values;
        }

        public static float GetFloat(Map map, string name, float defaultValue)
        {
            if (!map.ContainsKey(name)) return defaultValue;
            return (float)map[name];
        }

        public static int GetInt(Map map, string name, int defaultValue)
        {
            if (!map.ContainsKey(name)) return defaultValue;
            return (int)(float)map[name];
        }

        public static bool GetBoolean(Map map, string name, bool defaultValue)
        {
            if (!map.ContainsKey(name)) return defaultValue;
            return (bool)map[name];
        }

        public static string GetString(Map map, string name, string defaultValue)
        {
            if (!map.ContainsKey(name)) return defaultValue;
            return (string)map[name];
        }

        public static float ParseColorChannel(string color, int channel)
        {
            if (color.Length != 8) throw new ArgumentException("Color hexadecimal length must be 8, received: " + color, "color");
            return Convert.ToInt32(color.Substring(channel * 2, 2), 16) / 255f;
        }
    }
}
