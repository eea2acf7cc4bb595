using System;
using System.Globalization;
using VeltoEngine;

namespace NetworkScenes
{
    /// Makes this player the server or the client of a two-player session on
    /// loopback: VELTO_NET_ROLE is "server" or "client", VELTO_NET_PORT the
    /// port to listen on (0: any, printed as "PORT n") or to connect to. The
    /// client stays VELTO_NET_STAY seconds (2 by default) after it connected,
    /// then leaves; the server quits when VELTO_NET_LEAVERS players (1 by
    /// default) have left, and takes VELTO_NET_MINIMUM as its minimum of
    /// allocatable view IDs; with VELTO_NET_SECURE set it seals its
    /// connections. With VELTO_NET_PROXY=1 both go through the
    /// proxy the services file names (with VELTO_NET_PROXY_PASSWORD): the
    /// server prints the relay port the proxy gave as its port, and quits
    /// when it gave none. Every line is
    /// led by "net:" and the monotonic clock's ticks, one clock for both
    /// processes.
    public class Session : MonoBehaviour
    {
        double m_ConnectedAt = -1;
        double m_Stay = 2.0;
        int m_Leavers = 1;
        bool m_Leaving;

        public static void Log(string line)
        {
            Debug.Log("net: " + System.Diagnostics.Stopwatch.GetTimestamp() + " " + line);
        }

        /// A float as its bits, so that both sides compare them exactly.
        public static string Bits(float value)
        {
            return BitConverter.ToInt32(BitConverter.GetBytes(value), 0).ToString("X8");
        }

        public static string Bits(Vector3 value)
        {
            return Bits(value.x) + "," + Bits(value.y) + "," + Bits(value.z);
        }

        public static string Bits(Quaternion value)
        {
            return Bits(value.x) + "," + Bits(value.y) + "," + Bits(value.z) + "," + Bits(value.w);
        }

        public static double Seconds()
        {
            return System.Diagnostics.Stopwatch.GetTimestamp() / (double)System.Diagnostics.Stopwatch.Frequency;
        }

        void Start()
        {
            string role = Environment.GetEnvironmentVariable("VELTO_NET_ROLE");
            int port;
            if (!int.TryParse(Environment.GetEnvironmentVariable("VELTO_NET_PORT"), out port))
                port = 0;
            double stay;
            if (double.TryParse(Environment.GetEnvironmentVariable("VELTO_NET_STAY"), NumberStyles.Float,
                                CultureInfo.InvariantCulture, out stay))
                m_Stay = stay;
            int leavers;
            if (int.TryParse(Environment.GetEnvironmentVariable("VELTO_NET_LEAVERS"), out leavers))
                m_Leavers = leavers;
            Log("clock " + System.Diagnostics.Stopwatch.Frequency + " " + role);
            if (Environment.GetEnvironmentVariable("VELTO_NET_PROXY") == "1")
            {
                Network.useProxy = true;
                Network.proxyPassword = Environment.GetEnvironmentVariable("VELTO_NET_PROXY_PASSWORD") ?? "";
            }
            if (role == "server")
            {
                int minimum;
                if (int.TryParse(Environment.GetEnvironmentVariable("VELTO_NET_MINIMUM"), out minimum))
                    Network.minimumAllocatableViewIDs = minimum;
                if (!string.IsNullOrEmpty(Environment.GetEnvironmentVariable("VELTO_NET_SECURE")))
                    Network.InitializeSecurity();
                // VELTO_NET_NAT=1: a server clients reach by its GUID through the facilitator.
                bool nat = Environment.GetEnvironmentVariable("VELTO_NET_NAT") == "1";
                Log("server " + Network.InitializeServer(4, port, nat));
                Log("guid " + Network.player.guid);
                if (!Network.useProxy)
                    Debug.Log("PORT " + Network.player.port);
            }
            else if (role == "client")
            {
                // VELTO_NET_GUID: the server by its GUID, through the facilitator.
                string guid = Environment.GetEnvironmentVariable("VELTO_NET_GUID");
                NetworkConnectionError connected = string.IsNullOrEmpty(guid) ? Network.Connect("127.0.0.1", port)
                                                                               : Network.Connect(guid);
                Log("connect " + connected);
            }
            else
            {
                Debug.LogError("net: VELTO_NET_ROLE is neither server nor client");
                Application.Quit();
            }
        }

        void Update()
        {
            Log("frame");
            if (m_Leaving || m_ConnectedAt < 0 || Seconds() - m_ConnectedAt < m_Stay)
                return;
            NetworkPlayer server = Network.connections[0];
            Log("ping " + Network.GetLastPing(server) + " " + Network.GetAveragePing(server));
            m_Leaving = true;
            Network.Disconnect();
        }

        void OnConnectedToServer()
        {
            m_ConnectedAt = Seconds();
            Log("connected as " + Network.player);
        }

        void OnServerInitialized(NetworkPlayer player)
        {
            Log("initialized " + player + " " + player.ipAddress + " " + player.port + " " + player.guid);
            if (!Network.useProxy)
                return;
            Debug.Log("PORT " + player.port);
            if (player.port == 0)
                Application.Quit();
        }

        void OnPlayerConnected(NetworkPlayer player)
        {
            Log("player " + player);
        }

        void OnPlayerDisconnected(NetworkPlayer player)
        {
            Log("left " + player);
            if (--m_Leavers == 0)
                Application.Quit();
        }

        void OnDisconnectedFromServer(NetworkDisconnection how)
        {
            Log("disconnected " + how);
            Application.Quit();
        }

        void OnFailedToConnect(NetworkConnectionError error)
        {
            Log("failed " + error);
            Application.Quit();
        }
    }
}
