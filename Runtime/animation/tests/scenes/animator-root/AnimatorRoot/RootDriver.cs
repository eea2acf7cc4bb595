using System.Globalization;
using VeltoEngine;

namespace AnimatorRoot
{
    /// Steps the scene by 1/60 s a frame and prints every fixed step
    /// ("fixed"), and in LateUpdate the frame's time ("frame"), each
    /// character's world position ("pos"), Applied's Hips ("hips"), the 2D
    /// body's position ("body") and the 3D body's ("body3d").
    public class RootDriver : MonoBehaviour
    {
        static readonly string[] s_Characters = { "Applied", "Scripted", "Body2D", "Body3D", "Walker" };

        Transform[] m_Characters;
        Transform m_Hips;
        Rigidbody2D m_Body;
        Rigidbody m_Body3D;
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
            m_Characters = new Transform[s_Characters.Length];
            GameObject parent = GameObject.Find("Parent");
            m_Characters[0] = parent.transform.FindChild("Applied");
            m_Characters[1] = parent.transform.FindChild("Scripted");
            for (int i = 2; i < s_Characters.Length; ++i)
                m_Characters[i] = GameObject.Find(s_Characters[i]).transform;
            m_Hips = m_Characters[0].FindChild("Hips");
            m_Body = m_Characters[2].GetComponent<Rigidbody2D>();
            m_Body3D = m_Characters[3].GetComponent<Rigidbody>();
        }

        void FixedUpdate()
        {
            Debug.Log("fixed " + m_Frame + " " + R(Time.fixedDeltaTime));
        }

        void LateUpdate()
        {
            Debug.Log("frame " + m_Frame + " " + R(Time.deltaTime));
            for (int i = 0; i < m_Characters.Length; ++i)
                Debug.Log("pos " + m_Frame + " " + s_Characters[i] + " " + V(m_Characters[i].position));
            Debug.Log("hips " + m_Frame + " " + V(m_Hips.localPosition));
            Debug.Log("body " + m_Frame + " " + R(m_Body.position.x) + " " + R(m_Body.position.y));
            Debug.Log("body3d " + m_Frame + " " + V(m_Body3D.position));
            ++m_Frame;
        }
    }
}
