using System.Globalization;
using VeltoEngine;

namespace AnimatorMany
{
    /// Steps the crowd by 1/60 s a frame and prints in LateUpdate the
    /// frame's time ("frame"), then how many animators are in the manager's
    /// lists and the crowd's sums of bone B7's x and z ("crowd").
    public class ManyDriver : MonoBehaviour
    {
        Animator[] m_Animators;
        Transform[] m_Bones;
        int m_Frame;

        static string R(float value)
        {
            return value.ToString("R", CultureInfo.InvariantCulture);
        }

        void Start()
        {
            Time.captureFramerate = 60;
            Object[] found = FindObjectsOfType(typeof(Animator));
            m_Animators = new Animator[found.Length];
            m_Bones = new Transform[found.Length];
            for (int i = 0; i < found.Length; ++i)
            {
                m_Animators[i] = (Animator)found[i];
                m_Bones[i] = m_Animators[i].transform.FindChild("B7");
            }
        }

        void LateUpdate()
        {
            int listed = 0;
            double x = 0.0, z = 0.0;
            for (int i = 0; i < m_Animators.Length; ++i)
            {
                if (m_Animators[i].isInManagerList)
                    ++listed;
                x += m_Bones[i].localPosition.x;
                z += m_Bones[i].localPosition.z;
            }
            Debug.Log("frame " + m_Frame + " " + R(Time.deltaTime));
            Debug.Log("crowd " + m_Frame + " " + listed + " " + m_Animators.Length + " " +
                      x.ToString("R", CultureInfo.InvariantCulture) + " " + z.ToString("R", CultureInfo.InvariantCulture));
            ++m_Frame;
        }
    }
}
