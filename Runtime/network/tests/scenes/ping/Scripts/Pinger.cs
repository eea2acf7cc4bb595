using VeltoEngine;

namespace NetworkScenes
{
    /// Pings its addresses (space-separated), all asked for at once, so that
    /// each after the first waits for the one before on the engine's one
    /// ping thread. With giveUpAfter at 0 or more it gives its pings up
    /// that many seconds after asking, while they are still measured. Once
    /// each is done or given up it logs "ping OBJECT INDEX DONE TIME IP"
    /// per ping; the last pinger to report quits.
    public class Pinger : MonoBehaviour
    {
        public string addresses = "";
        public float giveUpAfter = -1;

        static int s_Pingers;
        static int s_Reported;
        Ping[] m_Pings = new Ping[0];
        float m_AskedAt;
        bool m_GivenUp;
        bool m_Reported;

        void Awake()
        {
            ++s_Pingers;
        }

        void Start()
        {
            string[] each = addresses.Split(' ');
            m_Pings = new Ping[each.Length];
            for (int i = 0; i < each.Length; ++i)
                m_Pings[i] = new Ping(each[i]);
            m_AskedAt = Time.realtimeSinceStartup;
            Session.Log("asked " + name.Replace(' ', '-') + " " + addresses.Replace(' ', ','));
        }

        void Update()
        {
            if (m_Reported)
                return;
            if (giveUpAfter >= 0 && !m_GivenUp && Time.realtimeSinceStartup - m_AskedAt >= giveUpAfter)
            {
                bool measuring = false;
                foreach (Ping ping in m_Pings)
                {
                    measuring |= !ping.isDone;
                    ping.DestroyPing();
                }
                m_GivenUp = true;
                Session.Log("given-up " + name.Replace(' ', '-') + " while measuring " + measuring);
            }
            foreach (Ping ping in m_Pings)
            {
                if (!ping.isDone && !m_GivenUp)
                    return;
            }
            for (int i = 0; i < m_Pings.Length; ++i)
                Session.Log("ping " + name.Replace(' ', '-') + " " + i + " " + m_Pings[i].isDone + " " +
                            m_Pings[i].time + " " + m_Pings[i].ip);
            m_Reported = true;
            if (++s_Reported == s_Pingers)
            {
                Session.Log("done");
                Application.Quit();
            }
        }
    }
}
