using System.IO;
using Misc;
using VeltoEngine;

namespace GameProbes
{
    /// The platformer controller on a floor in the kill layer, driven by the
    /// keyboard scenario: one line per fixed step (platformer.txt) with the
    /// frame, the axis, the speed parameter set, the jump triggers so far,
    /// the ground test, the body's velocity and the facing.
    public class PlatformerProbe : MonoBehaviour
    {
        PlatformerController m_Controller;
        Rigidbody2D m_Body;
        StreamWriter m_Log;

        void Start()
        {
            Application.targetFrameRate = 60;
            GameObject floor = new GameObject("Floor");
            floor.layer = LayerMask.NameToLayer(Names.Layers.Kill);
            floor.transform.position = new Vector3(0f, -0.5f, 0f);
            floor.AddComponent<BoxCollider2D>().size = new Vector2(400f, 1f);

            GameObject character = new GameObject("Character");
            character.SetActive(false);
            character.transform.position = new Vector3(0f, 0.5f, 0f);
            m_Body = character.AddComponent<Rigidbody2D>();
            m_Body.fixedAngle = true;
            character.AddComponent<BoxCollider2D>().size = new Vector2(1f, 1f);
            GameObject probe = new GameObject("GroundProbe");
            probe.transform.parent = character.transform;
            probe.transform.localPosition = new Vector3(0f, -0.6f, 0f);
            m_Controller = character.AddComponent<PlatformerController>();
            character.SetActive(true);
            m_Log = new StreamWriter(ProbeFiles.PathOf("platformer.txt"));
            Debug.Log("PlatformerProbe ready on layer " + floor.layer);
        }

        void FixedUpdate()
        {
            if (m_Log == null)
                return;
            Vector2 v = m_Body.velocity;
            m_Log.WriteLine(Time.frameCount + " " + ProbeFiles.FloatBits(Input.GetAxis("Horizontal")) + " " +
                            ProbeFiles.FloatBits(m_Controller.speedParameter) + " " + m_Controller.jumpTriggers + " " +
                            m_Controller.onGround + " " + ProbeFiles.FloatBits(v.x) + " " + ProbeFiles.FloatBits(v.y) +
                            " " + m_Controller.facesRight);
            m_Log.Flush();
        }

        void OnApplicationQuit()
        {
            if (m_Log != null)
                m_Log.Close();
        }
    }
}
