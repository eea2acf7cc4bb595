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
