using System;
using VeltoEngine;

namespace NetworkScenes
{
    /// A client that finds its games through the master server the
    /// services file names (when VELTO_NET_ROLE is its role; else it goes).
    /// It asks for its game type's hosts until as many as `hosts` are
    /// listed, then joins each listed host in turn by its HostData (with
    /// the password where the host has one), stays until a list shows it
    /// among the host's players, and leaves; then it asks until the list is
    /// empty and quits. Lines: "hosts N" and a "host {...}" per host for
    /// every list received, "joining I RESULT", "event NAME [CODE]" for the
    /// connection and master server messages, "done".
    public class HostLister : MonoBehaviour
    {
        public string role = "";
        public string gameType = "";
        public string password = "";
        public int hosts;

        enum Step { Listing, Joining, Joined, Emptying, Done }

        // Between two requests: each answer is awaited, then this long.
        const double kRequestInterval = 0.1;

        Step m_Step = Step.Listing;
        HostData[] m_Joinable = new HostData[0];
        int m_Target = -1;
        double m_RequestAt = -1;

        void Start()
        {
            if (Environment.GetEnvironmentVariable("VELTO_NET_ROLE") != role)
            {
                Destroy(gameObject);
                return;
            }
            Session.Log("clock " + System.Diagnostics.Stopwatch.Frequency + " " + role);
            MasterServer.RequestHostList(gameType);
        }

        void Update()
        {
            if (m_RequestAt < 0 || Session.Seconds() < m_RequestAt)
                return;
            m_RequestAt = -1;
            MasterServer.RequestHostList(gameType);
        }

        void RequestAgain()
        {
            m_RequestAt = Session.Seconds() + kRequestInterval;
        }

        void JoinNext()
        {
            if (++m_Target == m_Joinable.Length)
            {
                m_Step = Step.Emptying;
                RequestAgain();
                return;
            }
            HostData host = m_Joinable[m_Target];
            m_Step = Step.Joining;
            Session.Log("joining " + m_Target + " " +
                        (int)Network.Connect(host, host.passwordProtected ? password : ""));
        }

        /// The listed host of the one joined, found by its GUID.
        HostData Joined(HostData[] listed)
        {
            foreach (HostData host in listed)
            {
                if (host.guid == m_Joinable[m_Target].guid)
                    return host;
            }
            return null;
        }

        void OnMasterServerEvent(MasterServerEvent happened)
        {
            ServiceLog.Event("OnMasterServerEvent", (int)happened);
            if (happened != MasterServerEvent.HostListReceived)
                return;
            HostData[] listed = MasterServer.PollHostList();
            Session.Log("hosts " + listed.Length);
            foreach (HostData host in listed)
                Session.Log("host " + ServiceLog.Host(host));
            if (m_Step == Step.Listing && listed.Length >= hosts)
            {
                m_Joinable = listed;
                JoinNext();
                return;
            }
            if (m_Step == Step.Joined)
            {
                HostData host = Joined(listed);
                if (host != null && host.connectedPlayers > m_Joinable[m_Target].connectedPlayers)
                {
                    Network.Disconnect();
                    return;
                }
            }
            if (m_Step == Step.Emptying && listed.Length == 0)
            {
                m_Step = Step.Done;
                Session.Log("done");
                Application.Quit();
                return;
            }
            RequestAgain();
        }

        void OnConnectedToServer()
        {
            Session.Log("event OnConnectedToServer");
            m_Step = Step.Joined;
            RequestAgain();
        }

        void OnDisconnectedFromServer(NetworkDisconnection how)
        {
            ServiceLog.Event("OnDisconnectedFromServer", (int)how);
            JoinNext();
        }

        void OnFailedToConnect(NetworkConnectionError error)
        {
            ServiceLog.Event("OnFailedToConnect", (int)error);
            Application.Quit();
        }

        void OnFailedToConnectToMasterServer(NetworkConnectionError error)
        {
            ServiceLog.Event("OnFailedToConnectToMasterServer", (int)error);
            Application.Quit();
        }

        void OnDisconnectedFromMasterServer(NetworkDisconnection how)
        {
            ServiceLog.Event("OnDisconnectedFromMasterServer", (int)how);
        }
    }
}
