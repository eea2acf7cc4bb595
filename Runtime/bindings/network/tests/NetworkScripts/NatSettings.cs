using VeltoEngine;

namespace ObjectTests
{
    // NAT punch-through as a script sets and reads it.
    public static class NatSettings
    {
        // The facilitator's address text and port: an unset address is
        // looked up first; a text without a port keeps the port.
        public static string Facilitator()
        {
            string before = Network.natFacilitatorIP + " " + Network.natFacilitatorPort;
            Network.natFacilitatorIP = "10.0.0.5:2000";
            string set = Network.natFacilitatorIP;
            Network.natFacilitatorIP = "10.0.0.6";
            string kept = Network.natFacilitatorIP;
            Network.natFacilitatorPort = 65536 + 3000;
            return before + "|" + set + "|" + kept + "|" + Network.natFacilitatorIP + " " + Network.natFacilitatorPort;
        }

        // A listed host is joined by its GUID only when it serves with NAT
        // and has one; useNat after each connect tells which way was taken.
        public static string Join(int facilitatorPort)
        {
            Network.natFacilitatorIP = "127.0.0.1:" + facilitatorPort;
            var host = new HostData();
            host.ip = new string[] { "127.0.0.1" };
            host.port = facilitatorPort;
            host.guid = "12345";
            host.useNat = false;
            string byAddress = Network.Connect(host) + " " + Network.useNat;
            host.useNat = true;
            string byGuid = Network.Connect(host) + " " + Network.useNat;
            host.guid = "";
            string noGuid = Network.Connect(host) + " " + Network.useNat;
            Network.useNat = true;
            string set = Network.useNat.ToString();
            Network.InitializeServer(2, 0);
            return byAddress + "|" + byGuid + "|" + noGuid + "|" + set + " " + Network.useNat;
        }
    }
}
