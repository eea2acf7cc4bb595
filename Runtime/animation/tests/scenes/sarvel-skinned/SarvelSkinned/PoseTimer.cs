using System.Globalization;
using VeltoEngine;

namespace SarvelSkinned
{
    /// On the humanoid's root: steps the scene by 1/30 s a frame and prints,
    /// after each frame's animation update, the normalized time of the base
    /// layer's state ("pose FRAME TIME"), so the oracle can pose the body
    /// itself.
    public class PoseTimer : MonoBehaviour
    {
        Animator m_Animator;

        void Start()
        {
            Time.captureFramerate = 30;
            m_Animator = GetComponent<Animator>();
        }

        void LateUpdate()
        {
            AnimatorStateInfo state = m_Animator.GetCurrentAnimatorStateInfo(0);
            Debug.Log("pose " + Time.frameCount + " " + state.normalizedTime.ToString("R", CultureInfo.InvariantCulture));
        }
    }
}
