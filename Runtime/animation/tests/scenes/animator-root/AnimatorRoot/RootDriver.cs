using System.Globalization;
using VeltoEngine;

namespace AnimatorRoot
{
    /// Steps the scene by 1/60 s a frame and prints every fixed step
    /// ("fixed"), and in LateUpdate the frame's time ("frame"), each
    /// character's world position ("pos"), Applied's Hips ("hips") and the
    /// 2D body's position ("body").
    public class RootDriver : MonoBehaviour
    {
        static readonly string[] s_Characters = { "Applied", "Scripted", "Body2D" };

        Transform[] m_Characters;
        Transform m_Hips;
        Rigidbody2D m_Body;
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
            m_Characters[2] = GameObject.Find("Body2D").transform;
            m_Hips = m_Characters[0].FindChild("Hips");
            m_Body = m_Characters[2].GetComponent<Rigidbody2D>();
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
            ++m_Frame;
        }
    }
}
