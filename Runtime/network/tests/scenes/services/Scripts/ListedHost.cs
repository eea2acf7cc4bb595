using System;
using System.IO;
using VeltoEngine;

namespace NetworkScenes
{
    /// A server that lists itself with the master server the services file
    /// names: the object whose role is VELTO_NET_ROLE acts, the others go.
    /// It starts with its connections and password, registers its game
    /// type, name and comment, and keeps the row up to date every
    /// VELTO_MASTER_UPDATE_RATE seconds; when its player leaves it removes
    /// the row. With VELTO_MASTER_BANNED ("address:port") it then registers
    /// there, a master server that bans it. It quits once the file
    /// VELTO_NET_GO exists. Lines: "server RESULT", "settings {...}"
    /// (port, GUID and what the row is made of), "player N", "left N",
    /// "unregistered", each master server message as "event NAME CODE".
    public class ListedHost : MonoBehaviour
    {
        public string role = "";
        public string gameType = "";
        public string gameName = "";
        public string comment = "";
        public string password = "";
        public int connections;
        public bool dedicated;

        string m_Go = "";
        bool m_Banning;
        bool m_Banned;

        void Start()
        {
            if (Environment.GetEnvironmentVariable("VELTO_NET_ROLE") != role)
            {
                Destroy(gameObject);
                return;
            }
            m_Go = Environment.GetEnvironmentVariable("VELTO_NET_GO") ?? "";
            Session.Log("clock " + System.Diagnostics.Stopwatch.Frequency + " " + role);
            int rate;
            if (int.TryParse(Environment.GetEnvironmentVariable("VELTO_MASTER_UPDATE_RATE"), out rate))
                MasterServer.updateRate = rate;
            MasterServer.dedicatedServer = dedicated;
            Network.incomingPassword = password;
            Session.Log("server " + (int)Network.InitializeServer(connections, 0, false));
            NetworkPlayer self = Network.player;
            Session.Log("settings {\"port\":" + self.port + ",\"guid\":" + ServiceLog.Quote(self.guid) +
                        ",\"connections\":" + connections + ",\"dedicated\":" + ServiceLog.Flag(dedicated) +
                        ",\"password\":" + ServiceLog.Flag(password != "") + ",\"updateRate\":" +
                        MasterServer.updateRate + "}");
            MasterServer.RegisterHost(gameType, gameName, comment);
            Debug.Log("PORT " + self.port);
        }

        void Update()
        {
            // RegisterHost waits out its guard after the last row: asked
            // every frame, it goes once the guard has passed.
            if (m_Banning)
                MasterServer.RegisterHost(gameType, gameName, comment);
            if (m_Go != "" && File.Exists(m_Go) && (m_Banned || Environment.GetEnvironmentVariable(
                                                        "VELTO_MASTER_BANNED") == null))
            {
                m_Go = "";
                Session.Log("done");
                Application.Quit();
            }
        }

        void OnPlayerConnected(NetworkPlayer player)
        {
            Session.Log("player " + player);
        }

        void OnPlayerDisconnected(NetworkPlayer player)
        {
            Session.Log("left " + player);
            MasterServer.UnregisterHost();
            Session.Log("unregistered");
            string banned = Environment.GetEnvironmentVariable("VELTO_MASTER_BANNED");
            if (banned == null)
                return;
            string[] parts = banned.Split(':');
            MasterServer.ipAddress = parts[0];
            MasterServer.port = int.Parse(parts[1]);
            m_Banning = true;
        }

        void OnMasterServerEvent(MasterServerEvent happened)
        {
            ServiceLog.Event("OnMasterServerEvent", (int)happened);
        }

        void OnFailedToConnectToMasterServer(NetworkConnectionError error)
        {
            ServiceLog.Event("OnFailedToConnectToMasterServer", (int)error);
            m_Banning = false;
            m_Banned = true;
        }

        void OnDisconnectedFromMasterServer(NetworkDisconnection how)
        {
            ServiceLog.Event("OnDisconnectedFromMasterServer", (int)how);
        }
    }
}
