using System.Globalization;
using VeltoEngine;

namespace AnimatorHuman
{
    /// On the humanoid's root: steps the scene by 1/60 s a frame, prints
    /// each OnAnimatorIK call ("ik") and asks in it for the left foot at a
    /// goal 0.1 above and 0.05 before where the foot first stood; prints in
    /// LateUpdate the frame's time ("frame"), the local rotation of each
    /// checked bone ("bone", by human bone number), the left foot ("foot")
    /// and the goal ("goal"), the Runner's world position ("runner") and the
    /// local rotations of the tall humanoid's checked bones ("tall").
    public class HumanProbe : MonoBehaviour
    {
        static readonly HumanBodyBones[] s_Checked = {
            HumanBodyBones.Spine, HumanBodyBones.Chest, HumanBodyBones.Neck, HumanBodyBones.Head,
            HumanBodyBones.LeftShoulder, HumanBodyBones.RightShoulder, HumanBodyBones.RightToes,
            HumanBodyBones.LeftEye, HumanBodyBones.Jaw };

        // The tall humanoid's bones, Head and LeftUpperArm taking the muscles
        // of its missing Neck and LeftShoulder.
        static readonly HumanBodyBones[] s_TallChecked = {
            HumanBodyBones.Spine, HumanBodyBones.Chest, HumanBodyBones.Head, HumanBodyBones.LeftUpperArm,
            HumanBodyBones.RightShoulder, HumanBodyBones.Jaw };

        Animator m_Animator;
        Transform m_Foot;
        Vector3 m_Goal;
        Transform m_Runner;
        Animator m_Tall;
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
            m_Foot = m_Animator.GetBoneTransform(HumanBodyBones.LeftFoot);
            m_Runner = GameObject.Find("Runner").transform;
            m_Tall = GameObject.Find("Tall").GetComponent<Animator>();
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
            Debug.Log("frame " + m_Frame + " " + R(Time.deltaTime));
            foreach (HumanBodyBones bone in s_Checked)
            {
                Quaternion q = m_Animator.GetBoneTransform(bone).localRotation;
                Debug.Log("bone " + m_Frame + " " + (int)bone + " " + R(q.x) + " " + R(q.y) + " " + R(q.z) + " " +
                          R(q.w));
            }
            Debug.Log("foot " + m_Frame + " " + V(m_Foot.position));
            if (m_HasGoal)
                Debug.Log("goal " + m_Frame + " " + V(m_Goal));
            Debug.Log("runner " + m_Frame + " " + V(m_Runner.position));
            foreach (HumanBodyBones bone in s_TallChecked)
            {
                Quaternion q = m_Tall.GetBoneTransform(bone).localRotation;
                Debug.Log("tall " + m_Frame + " " + (int)bone + " " + R(q.x) + " " + R(q.y) + " " + R(q.z) + " " +
                          R(q.w));
            }
            ++m_Frame;
        }
    }
}
