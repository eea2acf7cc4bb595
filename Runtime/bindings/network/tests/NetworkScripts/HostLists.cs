using System;
using VeltoEngine;

namespace ObjectTests
{
    // The master server's host list as a script reads it.
    public static class HostLists
    {
        public static string Poll()
        {
            HostData[] hosts = MasterServer.PollHostList();
            var parts = new string[hosts.Length];
            for (int i = 0; i < hosts.Length; ++i)
            {
                HostData h = hosts[i];
                parts[i] = string.Join(" ", new string[] {
                    h.useNat.ToString(), h.gameType, h.gameName, h.connectedPlayers.ToString(),
                    h.playerLimit.ToString(), string.Join(",", h.ip), h.port.ToString(),
                    h.passwordProtected.ToString(), h.comment, h.guid });
            }
            return hosts.Length + ":" + string.Join("|", parts);
        }

        // Joins a host listed at the address and port, as a found host is.
        public static string Join(int port)
        {
            var host = new HostData();
            host.ip = new string[] { "127.0.0.1" };
            host.port = port;
            host.useNat = true;
            string refused = "";
            try
            {
                Network.Connect((HostData)null);
            }
            catch (NullReferenceException)
            {
                refused = "null refused";
            }
            return Network.Connect(host, "pässword") + " " + refused;
        }

        public static string Settings()
        {
            string before = MasterServer.ipAddress + " " + MasterServer.port + " " + MasterServer.updateRate + " " +
                MasterServer.dedicatedServer;
            MasterServer.ipAddress = "127.0.0.9";
            MasterServer.port = 65536 + 4000;
            MasterServer.updateRate = 3;
            MasterServer.dedicatedServer = true;
            return before + "|" + MasterServer.ipAddress + " " + MasterServer.port + " " + MasterServer.updateRate +
                " " + MasterServer.dedicatedServer;
        }
    }
}
