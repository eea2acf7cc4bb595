using VeltoEngine;

namespace NetworkScenes
{
    /// A legacy animation of two states that a network view sends: on the
    /// server "Up" plays from the start and, a second after the player
    /// connected, fades into "Side"; on the client the component is off, so
    /// that only the received states change it. Both sides log the states
    /// after the network's pass: "anim ENABLED,WEIGHT,TIME ENABLED,WEIGHT,TIME"
    /// for Up and Side, the floats as bits.
    public class TwoStates : MonoBehaviour
    {
        double m_Connected = -1;
        bool m_Faded;

        static double Seconds()
        {
            return System.Diagnostics.Stopwatch.GetTimestamp() / (double)System.Diagnostics.Stopwatch.Frequency;
        }

        void Start()
        {
            if (System.Environment.GetEnvironmentVariable("VELTO_NET_ROLE") == "server")
                animation.Play("Up");
            else
                animation.enabled = false;
        }

        void OnPlayerConnected(NetworkPlayer player)
        {
            m_Connected = Seconds();
        }

        void Update()
        {
            if (!m_Faded && m_Connected >= 0 && Seconds() - m_Connected > 1.0)
            {
                m_Faded = true;
                animation.CrossFade("Side", 0.5f);
            }
        }

        static string State(AnimationState state)
        {
            return (state.enabled ? "1" : "0") + "," + Session.Bits(state.weight) + "," + Session.Bits(state.time);
        }

        void LateUpdate()
        {
            if (Network.isServer || Network.isClient)
                Session.Log("anim " + State(animation["Up"]) + " " + State(animation["Side"]));
        }
    }
}
