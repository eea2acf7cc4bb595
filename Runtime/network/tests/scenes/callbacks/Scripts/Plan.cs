using System;
using System.IO;
using VeltoEngine;

namespace NetworkScenes
{
    /// Runs the steps of VELTO_NET_PLAN (comma-separated) one after another,
    /// each once the one before has ended; then quits. VELTO_NET_PORT is the
    /// server's port (0 on the server: any, printed as "PORT n"),
    /// VELTO_NET_CLOSED a port nobody listens on.
    ///   serve:N:PASSWORD  a server of N connections with that password
    ///   take              a server on the server's port (it is taken)
    ///   connect:PASSWORD  connects to the server; ends at the next event
    ///   closed            connects to the closed port; ends at the event
    ///   dead              connects to two addresses on the closed port
    ///   hold              ends once the file VELTO_NET_GO exists
    ///   hold:SUFFIX       ends once the file VELTO_NET_GO + SUFFIX exists
    ///   leave             disconnects; ends at the event
    ///   stay              ends at the next event
    ///   register          registers this server with the master server
    ///                     of the services file; ends at the next event
    ///   list              asks that master server for the hosts; ends at
    ///                     the next event
    ///   unlisted          asks a master server on the closed port; ends
    ///                     at the event
    ///   relay             a server of 2 through the proxy of the services
    ///                     file; ends at its OnServerInitialized
    ///   nat               a server of 2 that uses the NAT facilitator of
    ///                     the services file; ends at its OnServerInitialized
    ///   test              this server's connection test against the
    ///                     tester of the services file; ends at its result,
    ///                     logged "result test STATUS"
    /// Lines: "step NAME" as a step starts (its name alone: a password is
    /// never logged), "result NAME CODE" for what a start or connect
    /// returned, "done" before quitting.
    public class Plan : MonoBehaviour
    {
        string[] m_Steps = new string[0];
        int m_Next;
        int m_WaitFor = -1;
        string m_Go = "";
        int m_Port;
        int m_Closed;
        bool m_Testing;

        void Start()
        {
            m_Steps = (Environment.GetEnvironmentVariable("VELTO_NET_PLAN") ?? "").Split(',');
            m_Go = Environment.GetEnvironmentVariable("VELTO_NET_GO") ?? "";
            int.TryParse(Environment.GetEnvironmentVariable("VELTO_NET_PORT"), out m_Port);
            int.TryParse(Environment.GetEnvironmentVariable("VELTO_NET_CLOSED"), out m_Closed);
            Session.Log("clock " + System.Diagnostics.Stopwatch.Frequency + " plan");
        }

        void Update()
        {
            if (m_Testing)
            {
                ConnectionTesterStatus status = Network.TestConnection();
                if (status == ConnectionTesterStatus.Undetermined)
                    return;
                m_Testing = false;
                Session.Log("result test " + (int)status);
            }
            if (m_WaitFor >= 0)
            {
                if (Events.Count <= m_WaitFor)
                    return;
                m_WaitFor = -1;
            }
            if (m_Next > 0 && m_Steps[m_Next - 1].Split(':')[0] == "hold" &&
                !File.Exists(m_Go + m_Steps[m_Next - 1].Substring(4).TrimStart(':')))
                return;
            if (m_Next == m_Steps.Length)
            {
                ++m_Next;
                Session.Log("done");
                Application.Quit();
            }
            if (m_Next >= m_Steps.Length)
                return;
            string step = m_Steps[m_Next++];
            string[] words = step.Split(':');
            Session.Log("step " + words[0]);
            if (words[0] == "serve")
            {
                Network.incomingPassword = words[2];
                Session.Log("result serve " + (int)Network.InitializeServer(int.Parse(words[1]), m_Port, false));
                Debug.Log("PORT " + Network.player.port);
                return;
            }
            if (words[0] == "test")
            {
                m_Testing = true;
                return;
            }
            if (words[0] == "take")
            {
                Session.Log("result take " + (int)Network.InitializeServer(1, m_Port, false));
                return;
            }
            m_WaitFor = Events.Count;
            if (words[0] == "connect")
                Session.Log("result connect " + (int)Network.Connect("127.0.0.1", m_Port, words[1]));
            else if (words[0] == "closed")
                Session.Log("result closed " + (int)Network.Connect("127.0.0.1", m_Closed));
            else if (words[0] == "dead")
                Session.Log("result dead " + (int)Network.Connect(new[] {"127.0.0.1", "127.0.0.2"}, m_Closed));
            else if (words[0] == "leave")
                Network.Disconnect();
            else if (words[0] == "register")
                MasterServer.RegisterHost("velto-race", "Callbacks", "");
            else if (words[0] == "list")
                MasterServer.RequestHostList("velto-race");
            else if (words[0] == "unlisted")
            {
                MasterServer.ipAddress = "127.0.0.1";
                MasterServer.port = m_Closed;
                MasterServer.RequestHostList("velto-race");
            }
            else if (words[0] == "relay")
            {
                Network.useProxy = true;
                Session.Log("result relay " + (int)Network.InitializeServer(2, m_Port, false));
            }
            else if (words[0] == "nat")
                Session.Log("result nat " + (int)Network.InitializeServer(2, m_Port, true));
            else if (words[0] != "stay")
                m_WaitFor = -1;
        }
    }
}
