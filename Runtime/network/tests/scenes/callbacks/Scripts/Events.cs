using VeltoEngine;

namespace NetworkScenes
{
    /// Logs every connection message this player's scripts receive, in
    /// order: "event NAME" or "event NAME CODE", the code as a number (a
    /// player index, a connection error, a disconnection or a master server
    /// event).
    public class Events : MonoBehaviour
    {
        public static int Count;

        static void Seen(string line)
        {
            ++Count;
            Session.Log("event " + line);
        }

        void OnServerInitialized() { Seen("OnServerInitialized"); }
        void OnConnectedToServer() { Seen("OnConnectedToServer"); }
        void OnPlayerConnected(NetworkPlayer player) { Seen("OnPlayerConnected " + player); }
        void OnPlayerDisconnected(NetworkPlayer player) { Seen("OnPlayerDisconnected " + player); }
        void OnDisconnectedFromServer(NetworkDisconnection how) { Seen("OnDisconnectedFromServer " + (int)how); }
        void OnFailedToConnect(NetworkConnectionError error) { Seen("OnFailedToConnect " + (int)error); }
        void OnMasterServerEvent(MasterServerEvent happened) { Seen("OnMasterServerEvent " + (int)happened); }
        void OnFailedToConnectToMasterServer(NetworkConnectionError error)
        {
            Seen("OnFailedToConnectToMasterServer " + (int)error);
        }
        void OnDisconnectedFromMasterServer(NetworkDisconnection how)
        {
            Seen("OnDisconnectedFromMasterServer " + (int)how);
        }
    }
}
