using VeltoEngine;

namespace NetworkScenes
{
    /// The body a network view sends: on the server it drifts at a set
    /// velocity and spin once the player connected; on the client it is
    /// kinematic, so that only the received states move it. Both sides log
    /// what the body holds after the network's pass: "body X,Y,Z
    /// RX,RY,RZ,RW".
    public class BodyDriver : MonoBehaviour
    {
        void Start()
        {
            if (System.Environment.GetEnvironmentVariable("VELTO_NET_ROLE") != "server")
                rigidbody.isKinematic = true;
        }

        void OnPlayerConnected(NetworkPlayer player)
        {
            rigidbody.velocity = new Vector3(1f, 0.5f, -0.25f);
            rigidbody.angularVelocity = new Vector3(0f, 2f, 0f);
        }

        void LateUpdate()
        {
            if (Network.isServer || Network.isClient)
                Session.Log("body " + Session.Bits(transform.position) + " " + Session.Bits(transform.rotation));
        }
    }
}
