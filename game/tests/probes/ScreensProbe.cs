using System.Globalization;
using Screens;
using VeltoEngine;

namespace GameProbes
{
    /// The small screen behaviours, counted in fixed steps: a text blinker,
    /// a renderer blinker, a shaker asked three ways, a follower, a scroll
    /// panel dimmed and lit again, and a toggle switch set and tapped by
    /// message. Logs "Scr WHAT step=N ..." lines.
    public class ScreensProbe : MonoBehaviour
    {
        TextBlinker m_Text;
        Pix2dTextMesh m_Mesh;
        RendererBlinker m_Blinker;
        ObjectShaker m_Shaker;
        GameObject m_Shaken;
        SmoothFollower m_Follower;
        int m_Step;
        Color m_LastText;
        bool m_LastShown = true;
        int m_Changed;

        static string R(float value) { return value.ToString("R", CultureInfo.InvariantCulture); }

        void Log(string text) { Debug.Log("Scr " + text + " step=" + m_Step + " frame=" + Time.frameCount); }

        void Awake()
        {
            Application.targetFrameRate = 60;
            GameObject text = new GameObject("Text");
            m_Mesh = text.AddComponent<Pix2dTextMesh>();
            m_Mesh.color = new Color(0.2f, 0.4f, 0.6f, 1f);
            m_Text = text.AddComponent<TextBlinker>();
            m_LastText = m_Mesh.color;

            GameObject lamp = new GameObject("Lamp");
            m_Blinker = lamp.AddComponent<RendererBlinker>();
            m_Blinker.blinking = lamp.AddComponent<MeshRenderer>();

            m_Shaken = new GameObject("Shaken");
            m_Shaker = new GameObject("Shaker").AddComponent<ObjectShaker>();

            GameObject follower = new GameObject("Follower");
            m_Follower = follower.AddComponent<SmoothFollower>();
            m_Follower.SetTarget(new Vector3(15f, 0f, 0f));

            GameObject list = new GameObject("List");
            ScrollPanel panel = list.AddComponent<ScrollPanel>();
            GameObject row = new GameObject("Row");
            row.transform.parent = list.transform;
            BoxCollider2D box = row.AddComponent<BoxCollider2D>();
            Pix2dBaseSprite sprite = row.AddComponent<Pix2dSprite>();
            sprite.color = new Color(0.3f, 0.3f, 0.3f, 1f);
            panel.sprite1 = sprite;
            panel.SetInteractive(false);
            Log("dimmed collider=" + box.enabled + " alpha=" + R(sprite.color.a));
            panel.SetInteractive(true);
            Log("lit collider=" + box.enabled + " colour=" + sprite.color.r + "," + sprite.color.a);

            ToggleSwitch toggle = new GameObject("Switch").AddComponent<ToggleSwitch>();
            toggle.changed.AddListener(gameObject, nameof(HeardChanged));
            toggle.SetState(false);
            toggle.OnObjectTapped(toggle.gameObject.GetInstanceID() + 1);
            toggle.OnObjectTapped(toggle.gameObject.GetInstanceID());
            Log("switch state=" + toggle.state + " changed=" + m_Changed);
        }

        void HeardChanged(bool on) { m_Changed++; Log("changed " + on); }

        void Update()
        {
            if (Time.frameCount == 2)
                Log("follow x=" + R(m_Follower.transform.position.x) + " dt=" + R(Time.deltaTime));
        }

        void FixedUpdate()
        {
            m_Step++;
            // Runs before or after the blinkers' own step: the change is read a step later at most, so log it by value.
            if (m_Mesh.color != m_LastText)
            {
                m_LastText = m_Mesh.color;
                Log("text alpha=" + R(m_LastText.a));
            }
            if (m_Blinker.blinking.enabled != m_LastShown)
            {
                m_LastShown = m_Blinker.blinking.enabled;
                Log("lamp " + m_LastShown);
            }
            if (m_Step == 5)
            {
                m_Shaken.transform.position = new Vector3(1f, 2f, 3f);
                m_Shaker.Shake(m_Shaken, 0.5f, 0f, false);
            }
            if (m_Step == 8)
            {
                Log("shake-zero pos=" + R(m_Shaken.transform.position.x) + "," + R(m_Shaken.transform.position.y));
                m_Shaker.Shake(m_Shaken, 0.5f, 0.2f, false);
            }
            if (m_Step == 10)
                m_Shaker.Shake(m_Shaken, 9f, 5f, false);
            if (m_Step == 12)
                Log("shake-running amplitude=" + R(m_Shaker.amplitude) + " remaining=" + R(m_Shaker.remainingTime));
            if (m_Step == 13)
                m_Shaker.Shake(m_Shaken, 0.25f, 0.1f, true);
            if (m_Step == 14)
                Log("shake-forced amplitude=" + R(m_Shaker.amplitude) + " remaining=" + R(m_Shaker.remainingTime));
            if (m_Step == 30)
                Log("shake-done pos=" + R(m_Shaken.transform.position.x) + "," + R(m_Shaken.transform.position.y) + "," +
                    R(m_Shaken.transform.position.z) + " remaining=" + R(m_Shaker.remainingTime));
            if (m_Step == 120)
                Log("done");
        }
    }
}
