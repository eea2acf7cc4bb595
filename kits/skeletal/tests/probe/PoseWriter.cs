using System.Collections.Generic;
using System.Globalization;
using System.Text;
using Sinew;

/// One JSON line per posed moment: bones, slots with their world vertices,
/// the draw order, and the events and callbacks since the last line.
class PoseWriter
{
    readonly StringBuilder m_Line = new StringBuilder();
    float[] m_World = new float[64];

    static string F(float v) { return v.ToString("R", CultureInfo.InvariantCulture); }

    static string Q(string s) { return s == null ? "null" : Json.Serialize(s); }

    public string Write(float time, Skeleton skeleton, List<string> events, List<string> callbacks)
    {
        StringBuilder b = m_Line;
        b.Length = 0;
        b.Append("{\"time\":").Append(F(time)).Append(",\"bones\":[");
        for (int i = 0; i < skeleton.bones.Count; i++)
        {
            Bone bone = skeleton.bones[i];
            if (i > 0) b.Append(',');
            b.Append("{\"name\":").Append(Q(bone.data.name))
                .Append(",\"m00\":").Append(F(bone.m00)).Append(",\"m01\":").Append(F(bone.m01))
                .Append(",\"m10\":").Append(F(bone.m10)).Append(",\"m11\":").Append(F(bone.m11))
                .Append(",\"worldX\":").Append(F(bone.worldX)).Append(",\"worldY\":").Append(F(bone.worldY))
                .Append(",\"worldRotation\":").Append(F(bone.worldRotation))
                .Append(",\"worldScaleX\":").Append(F(bone.worldScaleX)).Append(",\"worldScaleY\":").Append(F(bone.worldScaleY))
                .Append(",\"worldFlipX\":").Append(bone.worldFlipX ? "true" : "false")
                .Append(",\"worldFlipY\":").Append(bone.worldFlipY ? "true" : "false").Append('}');
        }
        b.Append("],\"slots\":[");
        for (int i = 0; i < skeleton.slots.Count; i++)
        {
            Slot slot = skeleton.slots[i];
            if (i > 0) b.Append(',');
            Attachment attachment = slot.Attachment;
            b.Append("{\"name\":").Append(Q(slot.data.name))
                .Append(",\"r\":").Append(F(slot.r)).Append(",\"g\":").Append(F(slot.g))
                .Append(",\"b\":").Append(F(slot.b)).Append(",\"a\":").Append(F(slot.a))
                .Append(",\"attachment\":").Append(Q(attachment == null ? null : attachment.name))
                .Append(",\"vertices\":[");
            int count = WorldVertices(slot);
            for (int v = 0; v < count; v++)
            {
                if (v > 0) b.Append(',');
                b.Append(F(m_World[v]));
            }
            b.Append("]}");
        }
        b.Append("],\"drawOrder\":[");
        for (int i = 0; i < skeleton.drawOrder.Count; i++)
        {
            if (i > 0) b.Append(',');
            b.Append(Q(skeleton.drawOrder[i].data.name));
        }
        b.Append("],\"events\":").Append(Json.Serialize(events));
        b.Append(",\"callbacks\":").Append(Json.Serialize(callbacks)).Append('}');
        return b.ToString();
    }

    int WorldVertices(Slot slot)
    {
        Attachment attachment = slot.Attachment;
        RegionAttachment region = attachment as RegionAttachment;
        if (region != null)
        {
            region.ComputeWorldVertices(slot.bone, m_World);
            return 8;
        }
        MeshAttachment mesh = attachment as MeshAttachment;
        if (mesh != null)
        {
            Grow(mesh.vertices.Length);
            mesh.ComputeWorldVertices(slot, m_World);
            return mesh.vertices.Length;
        }
        SkinnedMeshAttachment skinned = attachment as SkinnedMeshAttachment;
        if (skinned != null)
        {
            int count = skinned.uvs.Length;
            Grow(count);
            skinned.ComputeWorldVertices(slot, m_World);
            return count;
        }
        BoundingBoxAttachment box = attachment as BoundingBoxAttachment;
        if (box != null)
        {
            Grow(box.vertices.Length);
            box.ComputeWorldVertices(slot.bone, m_World);
            return box.vertices.Length;
        }
        return 0;
    }

    void Grow(int count)
    {
        if (m_World.Length < count) m_World = new float[count];
    }
}
