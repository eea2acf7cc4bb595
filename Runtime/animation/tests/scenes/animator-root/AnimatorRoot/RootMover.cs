using System.Globalization;
using VeltoEngine;

namespace AnimatorRoot
{
    /// Takes the animator's root motion and prints it ("move") without
    /// moving the character.
    public class RootMover : MonoBehaviour
    {
        Animator m_Animator;

        static string R(float value)
        {
            return value.ToString("R", CultureInfo.InvariantCulture);
        }

        void Awake()
        {
            m_Animator = GetComponent<Animator>();
        }

        void OnAnimatorMove()
        {
            Vector3 d = m_Animator.deltaPosition;
            Debug.Log("move " + R(d.x) + " " + R(d.y) + " " + R(d.z));
        }
    }
}
