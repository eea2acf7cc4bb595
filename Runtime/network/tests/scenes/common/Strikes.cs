using VeltoEngine;

namespace NetworkScenes
{
    /// Destroys, from inside each message the network sends this player's
    /// scripts, what the message's walk over the objects may still reach.
    /// An armed set holds a striker object per target (each with a network
    /// view and a mesh of its own) and a bystander that receives the same
    /// messages; the first message a striker gets destroys its target. The
    /// first Update after a strike logs "strike MESSAGE TARGET fired N
    /// gone|kept" for each striker and arms a fresh set.
    public class Strikes : MonoBehaviour
    {
        public static readonly string[] Targets = {"own object", "another receiver", "network view", "mesh"};

        /// One striker's row: the message that struck, how many came, what it destroyed.
        public class Row
        {
            public string target;
            public string message;
            public int fired;
            public Object stricken;
            public GameObject striker;
            public GameObject bystander;
            public Mesh mesh;
        }

        Row[] m_Rows = new Row[0];

        void Start()
        {
            Arm();
        }

        void Update()
        {
            bool struck = false;
            foreach (Row row in m_Rows)
                struck |= row.message != null;
            if (!struck)
                return;
            foreach (Row row in m_Rows)
            {
                Session.Log("strike " + (row.message ?? "none") + " " + row.target.Replace(' ', '-') + " fired " +
                            row.fired + " " + (row.message == null ? "unstruck" : row.stricken == null ? "gone" : "kept"));
                Gone(row.striker);
                Gone(row.bystander);
                Gone(row.mesh);
            }
            Arm();
        }

        static void Gone(Object found)
        {
            if (found != null)
                Object.DestroyImmediate(found);
        }

        void Arm()
        {
            m_Rows = new Row[Targets.Length];
            for (int i = 0; i < Targets.Length; ++i)
            {
                Row row = new Row();
                row.target = Targets[i];
                row.striker = new GameObject("Striker " + row.target);
                row.striker.AddComponent(typeof(NetworkView));
                row.mesh = new Mesh();
                row.bystander = new GameObject("Bystander " + row.target);
                ((Striker)row.bystander.AddComponent(typeof(Striker))).row = null;
                ((Striker)row.striker.AddComponent(typeof(Striker))).row = row;
                m_Rows[i] = row;
            }
        }
    }

    /// The receiver of a strike row (none on a bystander): every network message comes here.
    public class Striker : MonoBehaviour
    {
        public Strikes.Row row;

        void Received(string message)
        {
            if (row == null)
                return;
            ++row.fired;
            if (row.message != null)
                return;
            row.message = message;
            switch (row.target)
            {
                case "own object": row.stricken = gameObject; break;
                case "another receiver": row.stricken = row.bystander; break;
                case "network view": row.stricken = networkView; break;
                case "mesh": row.stricken = row.mesh; break;
            }
            Object.DestroyImmediate(row.stricken);
        }

        void OnServerInitialized() { Received("OnServerInitialized"); }
        void OnConnectedToServer() { Received("OnConnectedToServer"); }
        void OnPlayerConnected(NetworkPlayer player) { Received("OnPlayerConnected"); }
        void OnPlayerDisconnected(NetworkPlayer player) { Received("OnPlayerDisconnected"); }
        void OnDisconnectedFromServer(NetworkDisconnection how) { Received("OnDisconnectedFromServer"); }
        void OnFailedToConnect(NetworkConnectionError error) { Received("OnFailedToConnect"); }
        void OnMasterServerEvent(MasterServerEvent happened) { Received("OnMasterServerEvent"); }
        void OnFailedToConnectToMasterServer(NetworkConnectionError error)
        {
            Received("OnFailedToConnectToMasterServer");
        }
        void OnDisconnectedFromMasterServer(NetworkDisconnection how) { Received("OnDisconnectedFromMasterServer"); }
    }
}
