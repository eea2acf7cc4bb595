using VeltoEngine;

namespace ObjectTests
{
    /// Secure connections as a script asks for them.
    public static class Security
    {
        public static void Initialize()
        {
            Network.InitializeSecurity();
        }

        /// Security, then a server: what InitializeServer answers.
        public static int SecureServer()
        {
            Network.InitializeSecurity();
            return (int)Network.InitializeServer(4, 0);
        }

        public static void Disconnect()
        {
            Network.Disconnect();
        }
    }
}
