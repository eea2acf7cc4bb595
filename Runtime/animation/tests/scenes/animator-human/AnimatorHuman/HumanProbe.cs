using System.Globalization;
using VeltoEngine;

namespace AnimatorHuman
{
    /// On the humanoid's root: steps the scene by 1/60 s a frame, prints
    /// each OnAnimatorIK call ("ik") and asks in it for the left foot at a
    /// goal 0.1 above and 0.05 before where the foot first stood; prints in
    /// LateUpdate the frame's time ("frame"), Spine's local rotation
    /// ("spine"), the left foot ("foot") and the goal ("goal").
    public class HumanProbe : MonoBehaviour
    {
        Animator m_Animator;
        Transform m_Spine;
        Transform m_Foot;
        Vector3 m_Goal;
        bool m_HasGoal;
        int m_Frame;

        static string R(float value)
        {
            return value.ToString("R", CultureInfo.InvariantCulture);
        }

        static string V(Vector3 v)
        {
            return R(v.x) + " " + R(v.y) + " " + R(v.z);
        }

        void Start()
        {
            Time.captureFramerate = 60;
            m_Animator = GetComponent<Animator>();
            m_Spine = m_Animator.GetBoneTransform(HumanBodyBones.Spine);
            m_Foot = m_Animator.GetBoneTransform(HumanBodyBones.LeftFoot);
        }

        void OnAnimatorIK(int layerIndex)
        {
            Debug.Log("ik " + m_Frame + " " + layerIndex);
            if (!m_HasGoal)
            {
                m_Goal = m_Foot.position + new Vector3(0.0f, 0.1f, 0.05f);
                m_HasGoal = true;
            }
            m_Animator.SetIKPosition(AvatarIKGoal.LeftFoot, m_Goal);
            m_Animator.SetIKPositionWeight(AvatarIKGoal.LeftFoot, 1.0f);
        }

        void LateUpdate()
        {
            Quaternion q = m_Spine.localRotation;
            Debug.Log("frame " + m_Frame + " " + R(Time.deltaTime));
            Debug.Log("spine " + m_Frame + " " + R(q.x) + " " + R(q.y) + " " + R(q.z) + " " + R(q.w));
            Debug.Log("foot " + m_Frame + " " + V(m_Foot.position));
            if (m_HasGoal)
                Debug.Log("goal " + m_Frame + " " + V(m_Goal));
            ++m_Frame;
        }
    }
}
