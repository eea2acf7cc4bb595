using VeltoEngine;

namespace ObjectTests
{
    /// The proxy's settings as scripts set and read them, one line each.
    public static class ProxySettings
    {
        static string Address()
        {
            return Network.proxyIP + ":" + Network.proxyPort;
        }

        public static string Defaults()
        {
            return Address() + " " + Network.useProxy + " [" + Network.proxyPassword + "]";
        }

        public static string Set()
        {
            Network.proxyIP = "10.0.0.5:2000";
            string withPort = Address();
            Network.proxyIP = "10.0.0.6";
            string keptPort = Address();
            Network.proxyIP = "localhost";
            string named = Address();
            Network.proxyPort = 0x1ABCD;
            string lowBits = Address();
            Network.useProxy = true;
            Network.proxyPassword = "pässword";
            return withPort + " " + keptPort + " " + named + " " + lowBits + " " + Network.useProxy + " [" +
                   Network.proxyPassword + "]";
        }
    }
}
