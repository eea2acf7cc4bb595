namespace VeltoEngine
{
    /// Why a connection ended: a notice or a local disconnect, or silence.
    public enum NetworkDisconnection
    {
        Disconnected = 19,
        LostConnection = 20
    }
}
