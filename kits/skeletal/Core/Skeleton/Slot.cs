using System;

namespace Sinew
{
    /// The per-skeleton state of one slot: what it shows, in which colour,
    /// since when, and that attachment's deformed vertices.
    public class Slot
    {
        readonly SlotData m_Data;
        readonly Bone m_Bone;
        public float r, g, b, a;
        Attachment m_Attachment;
        float m_AttachmentTime;
        public float[] deformVertices = new float[0];
        public int deformCount;

        public Slot(SlotData data, Bone bone)
        {
            if (data == null) throw new ArgumentNullException("data", SinewTexts.DataArgument);
            if (bone == null) throw new ArgumentNullException("bone", "bone cannot be null.");
            m_Data = data;
            m_Bone = bone;
            SetToSetupPose();
        }

        public SlotData data { get { return m_Data; } }
        public Bone bone { get { return m_Bone; } }
        public Skeleton Skeleton { get { return m_Bone.skeleton; } }

        /// Setting restarts the attachment time and drops the deform, also
        /// when the attachment shown is set again.
        public Attachment Attachment
        {
            get { return m_Attachment; }
            set
            {
                m_Attachment = value;
                m_AttachmentTime = m_Bone.skeleton.time;
                deformCount = 0;
            }
        }

        /// Seconds of skeleton time since the attachment was set.
        public float AttachmentTime
        {
            get { return m_Bone.skeleton.time - m_AttachmentTime; }
            set { m_AttachmentTime = m_Bone.skeleton.time - value; }
        }

        public void SetToSetupPose()
        {
            SetToSetupPose(m_Bone.skeleton.data.slots.IndexOf(m_Data));
        }

        public void SetToSetupPose(int slotIndex)
        {
            r = m_Data.r;
            g = m_Data.g;
            b = m_Data.b;
            a = m_Data.a;
            Attachment = m_Data.attachmentName == null ? null : m_Bone.skeleton.GetAttachment(slotIndex, m_Data.attachmentName);
        }

        public override string ToString() { return m_Data.name; }
    }
}
