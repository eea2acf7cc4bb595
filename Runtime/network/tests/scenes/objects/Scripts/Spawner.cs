using System;
using System.IO;
using VeltoEngine;

namespace NetworkScenes
{
    /// Network instantiation and destruction between a server and two
    /// clients, A (VELTO_NET_ACTOR=a) and B (b), which joins late. The
    /// server instantiates a Trio, is refused the unlisted Stray, buffers
    /// four calls and removes two of them (by group, by view). A instantiates
    /// two Trios, buffers two calls, and the server removes A's call in
    /// group 1 when A says hello. Each client says hello to this scene view;
    /// the server's welcome comes after everything it sent before. B joins
    /// when A's welcome is logged: the buffer reaches it before its own
    /// welcome. Once the file VELTO_NET_GO exists, A destroys its second Trio,
    /// says hello again and leaves at the second welcome; the server then
    /// destroys A's objects; B leaves when only the server's Trio is left.
    /// Lines: "instantiate X,Y,Z RX,RY,RZ,RW", "stray refused|made",
    /// "welcome N", "destroy VIEW", "left alone".
    public class Spawner : MonoBehaviour
    {
        public GameObject prefab;
        public GameObject stray;
        string m_Actor = "";
        string m_Go = "";
        GameObject m_Doomed;
        int m_Welcomes;
        int m_MostPieces;
        bool m_Acted;

        void Start()
        {
            m_Actor = Environment.GetEnvironmentVariable("VELTO_NET_ACTOR") ?? "";
            m_Go = Environment.GetEnvironmentVariable("VELTO_NET_GO") ?? "";
        }

        static GameObject Make(GameObject prefab, Vector3 at, float yaw)
        {
            Quaternion rotation = Quaternion.Euler(0f, yaw, 0f);
            Session.Log("instantiate " + Session.Bits(at) + " " + Session.Bits(rotation));
            return (GameObject)Network.Instantiate(prefab, at, rotation, 0);
        }

        static NetworkView Child(GameObject root, string name)
        {
            return root.transform.FindChild(name).networkView;
        }

        void OnServerInitialized()
        {
            GameObject trio = Make(prefab, new Vector3(1f, 2f, 3f), 30f);
            Session.Log("stray " + (Network.Instantiate(stray, Vector3.zero, Quaternion.identity, 0) == null
                                        ? "refused" : "made"));
            NetworkView left = Child(trio, "Left");
            NetworkView right = Child(trio, "Right");
            trio.networkView.RPC("Said", RPCMode.AllBuffered, "server-kept-1");
            left.RPC("Said", RPCMode.AllBuffered, "server-group-1");
            right.RPC("Said", RPCMode.AllBuffered, "server-view-right");
            trio.networkView.RPC("Said", RPCMode.AllBuffered, "server-kept-2");
            Network.RemoveRPCsInGroup(1);
            Network.RemoveRPCs(right.viewID);
        }

        void OnConnectedToServer()
        {
            if (m_Actor == "a")
            {
                GameObject first = Make(prefab, new Vector3(4f, 5f, 6f), 60f);
                m_Doomed = Make(prefab, new Vector3(7f, 8f, 9f), 90f);
                NetworkView left = Child(first, "Left");
                first.networkView.RPC("Said", RPCMode.AllBuffered, "a-kept");
                left.RPC("Said", RPCMode.AllBuffered, "a-group-1");
            }
            networkView.RPC("Hello", RPCMode.Server);
        }

        [RPC]
        void Hello(NetworkMessageInfo info)
        {
            if (info.sender.ToString() == "1")
                Network.RemoveRPCs(info.sender, 1);
            networkView.RPC("Welcome", info.sender);
        }

        [RPC]
        void Welcome(NetworkMessageInfo info)
        {
            ++m_Welcomes;
            Session.Log("welcome " + m_Welcomes);
            if (m_Actor == "a" && m_Welcomes == 2)
                Network.Disconnect();
        }

        void Update()
        {
            m_MostPieces = Math.Max(m_MostPieces, Piece.Live.Count);
            if (m_Acted || m_Welcomes != 1)
                return;
            if (m_Actor == "a" && File.Exists(m_Go))
            {
                m_Acted = true;
                Session.Log("destroy " + Piece.ViewText(m_Doomed.networkView.viewID));
                Network.Destroy(m_Doomed);
                networkView.RPC("Hello", RPCMode.Server);
            }
            else if (m_Actor == "b" && m_MostPieces > 3 && Piece.Live.Count == 3)
            {
                m_Acted = true;
                Session.Log("left alone");
                Network.Disconnect();
            }
        }

        void OnPlayerDisconnected(NetworkPlayer player)
        {
            if (player.ToString() != "1")
                return;
            Network.RemoveRPCs(player);
            Network.DestroyPlayerObjects(player);
        }
    }
}
