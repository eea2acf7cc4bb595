using VeltoEngine;

namespace NetworkScenes
{
    /// On the server, moves its cube along the curve its name picks, by the
    /// seconds since the player connected: "Moving" cubes along a line and a
    /// wave whose coordinates change by far more than the senders' tolerance
    /// between two sends, "Still" not at all. Both sides log the pose their
    /// Transform holds each frame: "pose NAME x,y,z rx,ry,rz,rw".
    public class Mover : MonoBehaviour
    {
        double m_Start = -1;

        void OnPlayerConnected(NetworkPlayer player)
        {
            m_Start = System.Diagnostics.Stopwatch.GetTimestamp() / (double)System.Diagnostics.Stopwatch.Frequency;
        }

        void Update()
        {
            if (Network.isServer && m_Start >= 0 && !name.EndsWith("Still"))
            {
                float t = (float)(System.Diagnostics.Stopwatch.GetTimestamp() / (double)System.Diagnostics.Stopwatch.Frequency - m_Start);
                if (name.EndsWith("Reliable"))
                    transform.position = new Vector3(1f + t, 2f * t, -t);
                else
                    transform.position = new Vector3(3f * t, 1f + t + 0.5f * Mathf.Sin(t), 0.25f);
                transform.rotation = Quaternion.Euler(0f, 90f * t, 0f);
            }
            if (Network.isServer || Network.isClient)
                Session.Log("pose " + name.Replace(' ', '_') + " " + Session.Bits(transform.position) + " " +
                            Session.Bits(transform.rotation));
        }
    }
}
